// The real-time journal: samples and header back as written, a last record cut off at any byte,
// damage that rejects the whole file, a full disk that leaves only whole samples behind, setting a
// rejected file aside, and a later run's file surviving the release of an earlier run's claim.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "dataview/RealTimeJournal.h"
#include "support/FileSizeLimit.h"

namespace {

using RealTimeJournal::Problem;
using RealTimeJournal::ReadResult;
using F = HardStatusField;

const double kStart = 43476.375;  // 2019-01-11 09:00
constexpr double kSecond = 1.0 / 86400;

RealTimeJournal::Header TestHeader() {
    RealTimeJournal::Header header;
    header.interval_text = QStringLiteral("2秒");
    header.channel_kinds = {kKindTemperatureC, kKindHumidity, kKindDewPointC};
    header.info[F::RecognitionName] = FieldValue::Text(QStringLiteral("0012"));
    header.info[F::ModelName] = FieldValue::Text(QStringLiteral("VRN10-TH"));
    header.info[F::FirmwareVersion] = FieldValue::Real(1.05);
    header.info[F::IntervalValue] = FieldValue::Integer(2);
    header.info[F::IntervalUnit] = FieldValue::Integer(0);
    return header;
}

std::vector<double> Values(std::size_t i) {
    const double x = static_cast<double>(i);
    return {20.25 + x, 55.5 - x / 8, -3.125 * x};
}

class RealTimeJournalTest : public testing::Test {
  protected:
    // A journal of `samples` samples, flushed and left open as a running program leaves it.
    void Write(std::size_t samples) {
        writer_ = std::make_unique<RealTimeJournal::Writer>();
        ASSERT_TRUE(writer_->Open(path_, TestHeader()));
        for (std::size_t i = 0; i < samples; ++i) {
            writer_->Append(kStart + static_cast<double>(i) * 2 * kSecond, Values(i));
        }
        ASSERT_TRUE(writer_->Flush());
    }
    QByteArray Bytes() const {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void Replace(const QByteArray& bytes) const {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static void ExpectSamples(const DataSet& data, std::size_t n) {
        ASSERT_EQ(data.SampleCount(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(data.dates[i], kStart + static_cast<double>(i) * 2 * kSecond);
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_EQ(data.channels[c].values[i], Values(i)[c]) << i << "," << c;
            }
        }
    }

    QTemporaryDir dir_;
    // In a folder not made yet: the writer makes it.
    QString path_ = dir_.filePath("state/varnel-controller/realtime.journal");
    std::unique_ptr<RealTimeJournal::Writer> writer_;
    static constexpr std::size_t kRecordSize = 8 * 4 + 4;
};

TEST_F(RealTimeJournalTest, ReadsBackTheRunWhileItIsStillWritten) {
    Write(5);
    const ReadResult r = RealTimeJournal::Read(path_);
    ASSERT_EQ(r.outcome, ReadResult::Outcome::Recovered);
    EXPECT_FALSE(r.torn_end);
    EXPECT_EQ(r.header, TestHeader());
    ExpectSamples(r.data, 5);
    EXPECT_EQ(r.data.data_form_type, kRealTimeData);
    EXPECT_EQ(r.data.channels[1].kind, kKindHumidity);
    EXPECT_EQ(r.data.marks, (std::vector<int>{1, 0, 0, 0, 0}));
    const HardStatus& info = r.data.hard_stat;
    EXPECT_EQ(info[F::RecognitionName].ToText(), "0012");
    EXPECT_EQ(info[F::FirmwareVersion], FieldValue::Real(1.05));
    EXPECT_EQ(info[F::RecordCount].ToInteger(), 5);
    EXPECT_EQ(info[F::FirstRecordTime].ToReal(), kStart);
    EXPECT_EQ(info[F::LastRecordTime].ToReal(), kStart + 8 * kSecond);
}

// Regression: a run whose computer's clock was set back came back from its journal with the
// dates after the change raised to the last one before it, so that a whole hour of samples
// carried one date.
TEST_F(RealTimeJournalTest, DatesThatGoBackComeBackAsTakenEachStartingASegment) {
    writer_ = std::make_unique<RealTimeJournal::Writer>();
    ASSERT_TRUE(writer_->Open(path_, TestHeader()));
    const std::vector<double> dates = {kStart, kStart + 2 * kSecond, kStart - 3598 * kSecond,
                                       kStart - 3596 * kSecond, kStart - 3596 * kSecond};
    for (std::size_t i = 0; i < dates.size(); ++i) {
        writer_->Append(dates[i], Values(i));
    }
    ASSERT_TRUE(writer_->Flush());
    const ReadResult r = RealTimeJournal::Read(path_);
    ASSERT_EQ(r.outcome, ReadResult::Outcome::Recovered);
    EXPECT_EQ(r.data.dates, dates);
    EXPECT_EQ(r.data.marks, (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(r.data.hard_stat[F::FirstRecordTime].ToReal(), dates.front());
    EXPECT_EQ(r.data.hard_stat[F::LastRecordTime].ToReal(), dates.back());
}

TEST_F(RealTimeJournalTest, HeaderOfTheFirstDataSetKeepsWhatTheWindowShows) {
    DataSet first;
    first.channels = {{kKindTemperatureF, {70}}, {kKindHumidity, {40}}};
    first.hard_stat = TestHeader().info;
    first.hard_stat[F::BatteryVoltage] = FieldValue::Real(3.1);  // not the window's
    const RealTimeJournal::Header header = RealTimeJournal::HeaderOf(first, "5分");
    EXPECT_EQ(header.channel_kinds, (std::vector<int>{kKindTemperatureF, kKindHumidity}));
    EXPECT_EQ(header.interval_text, "5分");
    EXPECT_EQ(header.info, TestHeader().info);
}

TEST_F(RealTimeJournalTest, LastRecordCutAtAnyByteOrDamagedLeavesTheSamplesBeforeIt) {
    Write(4);
    writer_.reset();
    const QByteArray whole = Bytes();
    const qsizetype last = whole.size() - static_cast<qsizetype>(kRecordSize);
    std::vector<QByteArray> torn;
    for (qsizetype cut = last + 1; cut < whole.size(); ++cut) {
        torn.push_back(whole.left(cut));
    }
    for (qsizetype at = last; at < whole.size(); at += 7) {
        QByteArray damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        torn.push_back(damaged);
    }
    for (const QByteArray& bytes : torn) {
        SCOPED_TRACE(bytes.size());
        Replace(bytes);
        const ReadResult r = RealTimeJournal::Read(path_);
        ASSERT_EQ(r.outcome, ReadResult::Outcome::Recovered);
        EXPECT_TRUE(r.torn_end);
        ExpectSamples(r.data, 3);
    }
    // Cut right at a record's end: whole, nothing torn.
    Replace(whole.left(last));
    const ReadResult r = RealTimeJournal::Read(path_);
    EXPECT_FALSE(r.torn_end);
    ExpectSamples(r.data, 3);
}

struct DamageCase {
    const char* name;
    // Changes the bytes of a 4-sample journal whose header is `header` bytes long.
    std::function<QByteArray(QByteArray, qsizetype header)> change;
    Problem problem;
    std::uint64_t bad_record;
};

TEST_F(RealTimeJournalTest, DamageBeforeTheLastRecordRejectsTheWholeFile) {
    const auto flip = [](QByteArray b, qsizetype at) {
        b[at] = static_cast<char>(b[at] ^ 0x01);
        return b;
    };
    const DamageCase cases[] = {
        {"a value in record 2", [&](QByteArray b, qsizetype h) { return flip(b, h + 36 + 9); },
         Problem::BadRecord, 2},
        {"the check of record 1", [&](QByteArray b, qsizetype h) { return flip(b, h + 35); },
         Problem::BadRecord, 1},
        {"record 3 damaged and the last one cut",
         [&](QByteArray b, qsizetype h) { return flip(b, h + 72).left(b.size() - 3); },
         Problem::BadRecord, 3},
        {"records swapped",
         [&](QByteArray b, qsizetype h) {
             const QByteArray first = b.mid(h, 36);
             b.replace(h, 36, b.mid(h + 36, 36));
             b.replace(h + 36, 36, first);
             return b;
         },
         Problem::BadRecord, 1},
        {"a data file", [](QByteArray, qsizetype) { return QByteArray("ﾃﾞｰﾀ種別,\r\n"); },
         Problem::NotAJournal, 0},
        // Regression: a journal whose header never came (made on a full disk) was reported as
        // some other file rather than as a run without a sample.
        {"empty", [](QByteArray, qsizetype) { return QByteArray(); }, Problem::NoSample, 0},
        {"cut inside the magic", [](QByteArray b, qsizetype) { return b.left(5); },
         Problem::BadHeader, 0},
        {"one foreign byte", [](QByteArray, qsizetype) { return QByteArray("x"); },
         Problem::NotAJournal, 0},
        {"a later format", [&](QByteArray b, qsizetype) { return flip(b, 9); },
         Problem::UnknownVersion, 0},
        {"a header text changed", [&](QByteArray b, qsizetype h) { return flip(b, h - 10); },
         Problem::BadHeader, 0},
        {"cut inside the header", [](QByteArray b, qsizetype h) { return b.left(h - 1); },
         Problem::BadHeader, 0},
        {"header size past the end", [&](QByteArray b, qsizetype) { return flip(b, 14); },
         Problem::BadHeader, 0},
        {"no complete sample", [](QByteArray b, qsizetype h) { return b.left(h + 20); },
         Problem::NoSample, 0},
        {"cut right after the header", [](QByteArray b, qsizetype h) { return b.left(h); },
         Problem::NoSample, 0},
    };
    Write(4);
    writer_.reset();
    const QByteArray whole = Bytes();
    const qsizetype header = whole.size() - 4 * static_cast<qsizetype>(kRecordSize);
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Replace(c.change(whole, header));
        const ReadResult r = RealTimeJournal::Read(path_);
        EXPECT_EQ(r.outcome, ReadResult::Outcome::Rejected);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.bad_record, c.bad_record);
        EXPECT_EQ(r.data.SampleCount(), 0u);
        EXPECT_FALSE(RealTimeJournal::ProblemText(r, false).isEmpty());
        EXPECT_FALSE(RealTimeJournal::ProblemText(r, true).isEmpty());
    }
}

struct FullDiskCase {
    const char* name;
    qint64 room;  // bytes the file may hold past its header (negative: inside the header)
    bool opens;
    int flushes_taken;  // of 5, one sample each
    bool file_stays;
    bool torn_end;
};

// Regression: a journal on a full disk failed without a word and was left at 0 bytes or with a
// header alone, which the next start took for a run it could not read.
TEST_F(RealTimeJournalTest, FullDiskFailsOnceAndLeavesOnlyWholeSamplesBehind) {
    const qsizetype record = static_cast<qsizetype>(kRecordSize);
    const FullDiskCase cases[] = {
        {"nothing fits", -1'000'000, false, 0, false, false},
        {"the header is cut", -5, false, 0, false, false},
        {"the first sample is cut", 10, true, 0, false, false},
        {"two samples fit exactly", 2 * record, true, 2, true, false},
        {"the third sample is cut", 2 * record + 10, true, 2, true, true},
    };
    Write(0);
    writer_.reset();
    const qsizetype header = Bytes().size();
    QFile::remove(path_);
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        RealTimeJournal::Writer writer;
        std::vector<bool> taken;
        {
            FileSizeLimit full_disk(static_cast<rlim_t>(std::max<qint64>(0, header + c.room)));
            ASSERT_EQ(writer.Open(path_, TestHeader()), c.opens);
            for (std::size_t i = 0; i < 5 && c.opens; ++i) {
                writer.Append(kStart + static_cast<double>(i) * 2 * kSecond, Values(i));
                taken.push_back(writer.Flush());
            }
        }
        // Only the first failure writes; the writer then stays shut (room again or not).
        std::vector<bool> want(c.opens ? 5 : 0, false);
        std::fill_n(want.begin(), c.flushes_taken, true);
        EXPECT_EQ(taken, want);
        EXPECT_TRUE(writer.Failed());
        EXPECT_FALSE(writer.Error().isEmpty());
        EXPECT_FALSE(writer.IsOpen());
        writer.Append(kStart + 10 * 2 * kSecond, Values(10));
        EXPECT_FALSE(writer.Flush());
        ASSERT_EQ(QFile::exists(path_), c.file_stays);
        if (!c.file_stays) {
            continue;
        }
        const ReadResult r = RealTimeJournal::Read(path_);
        ASSERT_EQ(r.outcome, ReadResult::Outcome::Recovered);
        EXPECT_EQ(r.torn_end, c.torn_end);
        ExpectSamples(r.data, static_cast<std::size_t>(c.flushes_taken));
        // Held for its samples until its owner lets it go.
        EXPECT_TRUE(writer.FileClaim().Holds());
        writer.FileClaim().Release();
        EXPECT_FALSE(QFile::exists(path_));
    }
}

TEST_F(RealTimeJournalTest, NoFileIsMissingAndARejectedOneIsSetAside) {
    EXPECT_EQ(RealTimeJournal::Read(path_).outcome, ReadResult::Outcome::Missing);
    Write(1);
    writer_.reset();
    const QByteArray bytes = Bytes();
    const auto first = RealTimeJournal::SetAside(path_);
    Replace(bytes);
    const auto second = RealTimeJournal::SetAside(path_);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->startsWith(path_ + ".rejected-")) << first->toStdString();
    EXPECT_FALSE(QFile::exists(path_));
    QFile aside(*second);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bytes);
}

TEST_F(RealTimeJournalTest, ReleasingAnEarlierRunsClaimLeavesALaterRunsFile) {
    Write(2);
    RealTimeJournal::Claim earlier = writer_->FileClaim();
    writer_->Close();
    ASSERT_TRUE(earlier.Holds());
    Write(3);  // a later run replaces the file
    earlier.Release();
    EXPECT_FALSE(earlier.Holds());
    ASSERT_TRUE(QFile::exists(path_));
    writer_->FileClaim().Release();
    EXPECT_FALSE(QFile::exists(path_));
}

TEST_F(RealTimeJournalTest, LeftBehindListsTheJournalsNobodyHoldsOldestFirst) {
    const QString folder = QFileInfo(path_).path();
    const QString older = RealTimeJournal::NewPath(folder);
    const QString newer = RealTimeJournal::NewPath(folder);
    const QString running = RealTimeJournal::NewPath(folder);
    ASSERT_NE(older, newer);
    EXPECT_TRUE(older.startsWith(folder + "/realtime-") && older.endsWith(".journal"));
    // Two runs whose program went away (their writers with it), and one still going.
    for (const QString& path : {newer, older}) {
        RealTimeJournal::Writer gone;
        ASSERT_TRUE(gone.Open(path, TestHeader()));
    }
    RealTimeJournal::Writer live;
    ASSERT_TRUE(live.Open(running, TestHeader()));
    QFile aged(older);
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    aged.close();
    // A set-aside journal and other files are no runs.
    Write(1);
    writer_.reset();
    ASSERT_TRUE(RealTimeJournal::SetAside(path_).has_value());
    QFile other(folder + "/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    EXPECT_EQ(RealTimeJournal::LeftBehind(folder), (QStringList{older, newer}));
    // One holder at a time: a claimed journal is off the list until its claim goes.
    RealTimeJournal::Claim claim = RealTimeJournal::Claim::Of(older);
    ASSERT_TRUE(claim.Holds());
    EXPECT_FALSE(RealTimeJournal::Claim::Of(older).Holds());
    EXPECT_EQ(RealTimeJournal::LeftBehind(folder), QStringList{newer});
    claim.Release();
    EXPECT_FALSE(QFile::exists(older));
    live.Close();
    EXPECT_EQ(RealTimeJournal::LeftBehind(folder), QStringList{newer});
    EXPECT_TRUE(QFile::exists(running));
}

}  // namespace
