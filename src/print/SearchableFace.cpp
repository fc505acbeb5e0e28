// The print copies of installed faces. A face is found as fontconfig knows it: its file and its
// index in a collection, the face whose name table is the one Qt loaded. HarfBuzz's subsetter
// makes the reduced character map, keeping every glyph number; every other table is the
// installed face's own, byte for byte, but for the name table: the family names get a suffix, so
// that the copy, registered as an application font, is a family of its own that only the print
// asks for by name.
#include "print/SearchableFace.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct HbFree {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    void operator()(hb_set_t* set) const { hb_set_destroy(set); }
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using Blob = std::unique_ptr<hb_blob_t, HbFree>;
using Face = std::unique_ptr<hb_face_t, HbFree>;
using Font = std::unique_ptr<hb_font_t, HbFree>;
using Set = std::unique_ptr<hb_set_t, HbFree>;
using SubsetInput = std::unique_ptr<hb_subset_input_t, HbFree>;

constexpr hb_tag_t kCmap = HB_TAG('c', 'm', 'a', 'p');
constexpr hb_tag_t kName = HB_TAG('n', 'a', 'm', 'e');

// Appended to the family names of a copy.
constexpr char kFamilySuffix[] = " Varnel Print";

QByteArray TableBytes(hb_face_t* face, hb_tag_t tag) {
    const Blob blob(hb_face_reference_table(face, tag));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    return {data, static_cast<qsizetype>(length)};
}

std::vector<hb_tag_t> TableTags(hb_face_t* face) {
    unsigned count = hb_face_get_table_tags(face, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_face_get_table_tags(face, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

bool InLeftOutBlock(hb_codepoint_t u) {
    return (u >= 0x2E80 && u <= 0x2FDF) || (u >= 0xF900 && u <= 0xFAFF);
}

// The characters of Japanese text: CJK punctuation and kana, the ideographs (extension A and the
// unified block), the full-width forms and half-width katakana, the full-width signs.
bool IsJapaneseText(hb_codepoint_t u) {
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF9F) ||
           (u >= 0xFFE0 && u <= 0xFFE6);
}

// The code points the copy maps: all the face maps, less the radical and compatibility blocks
// and every other code point whose glyph is also a character of Japanese text.
Set KeptCodePoints(hb_face_t* face) {
    Set all(hb_set_create());
    hb_face_collect_unicodes(face, all.get());
    const Font font(hb_font_create(face));
    std::vector<std::pair<hb_codepoint_t, hb_codepoint_t>> mapped;  // code point, glyph
    mapped.reserve(hb_set_get_population(all.get()));
    std::unordered_set<hb_codepoint_t> japanese_glyphs;
    hb_codepoint_t u = HB_SET_VALUE_INVALID;
    while (hb_set_next(all.get(), &u)) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font.get(), u, &glyph)) {
            mapped.emplace_back(u, glyph);
            if (IsJapaneseText(u)) {
                japanese_glyphs.insert(glyph);
            }
        }
    }
    // A glyph the copy still maps from several code points would read back as the lowest of
    // them: the full-width tilde ～ (U+FF5E) as the wave dash 〜 (U+301C), the en dash – as the
    // figure dash ‒. The lowest of them, from the punctuation blocks on, is left out as well: it
    // prints with the installed face, where it is the lowest and reads back as itself.
    std::unordered_map<hb_codepoint_t, hb_codepoint_t> lowest_of_glyph;
    std::unordered_map<hb_codepoint_t, int> kept_of_glyph;
    std::vector<std::pair<hb_codepoint_t, hb_codepoint_t>> kept_pairs;
    for (const auto& [code_point, glyph] : mapped) {
        const bool look_alike = !IsJapaneseText(code_point) && japanese_glyphs.contains(glyph);
        if (!InLeftOutBlock(code_point) && !look_alike) {
            kept_pairs.emplace_back(code_point, glyph);
            ++kept_of_glyph[glyph];
            // `mapped` runs in ascending code points: the first seen is the lowest.
            lowest_of_glyph.try_emplace(glyph, code_point);
        }
    }
    constexpr hb_codepoint_t kPunctuationFrom = 0x2000;
    Set kept(hb_set_create());
    for (const auto& [code_point, glyph] : kept_pairs) {
        const bool shadowed = kept_of_glyph[glyph] > 1 && lowest_of_glyph[glyph] == code_point &&
                              code_point >= kPunctuationFrom && glyph != 0;
        if (!shadowed) {
            hb_set_add(kept.get(), code_point);
        }
    }
    return kept;
}

// The face's character map reduced to `kept`, glyph numbers unchanged. The subsetter is told to
// pass every other table through, so it only builds the new map (the other tables it would
// make are not used). It is given no glyph set: it would map every code point of a glyph in it
// again.
Blob CharacterMap(hb_face_t* face, const hb_set_t* kept) {
    const SubsetInput input(hb_subset_input_create_or_fail());
    if (!input) {
        return {};
    }
    hb_subset_input_t* in = input.get();
    hb_set_set(hb_subset_input_unicode_set(in), kept);
    hb_subset_input_set_flags(in, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_set_t* untouched = hb_subset_input_set(in, HB_SUBSET_SETS_NO_SUBSET_TABLE_TAG);
    for (const hb_tag_t tag : TableTags(face)) {
        if (tag != kCmap) {
            hb_set_add(untouched, tag);
        }
    }
    const Face subset(hb_subset_or_fail(face, in));
    if (!subset) {
        return {};
    }
    Blob cmap(hb_face_reference_table(subset.get(), kCmap));
    return hb_blob_get_length(cmap.get()) > 0 ? std::move(cmap) : Blob();
}

quint16 ReadU16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) |
                                static_cast<quint8>(bytes[at + 1]));
}

void WriteU16(QByteArray& bytes, qsizetype at, qsizetype value) {
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// The name table with kFamilySuffix appended to the family names (1, 16, 21), the full name (4)
// and the unique identifier (3), in every language, so that the copy is a family of its own
// beside the installed one. The PostScript name (6) stays: a PDF file names the font as before.
// Empty when the table is malformed.
QByteArray RenamedNameTable(const QByteArray& table) {
    if (table.size() < 6) {
        return {};
    }
    const quint16 count = ReadU16(table, 2);
    const qsizetype storage = ReadU16(table, 4);
    const qsizetype records_end = 6 + 12 * qsizetype{count};
    qsizetype header = records_end;
    quint16 tag_count = 0;
    if (ReadU16(table, 0) == 1) {  // format 1: language tags after the records
        if (table.size() < header + 2) {
            return {};
        }
        tag_count = ReadU16(table, header);
        header += 2 + 4 * qsizetype{tag_count};
    }
    if (table.size() < header || storage > table.size()) {
        return {};
    }
    const QByteArray suffix(kFamilySuffix);
    QByteArray utf16_suffix;
    for (const char c : suffix) {
        utf16_suffix.append('\0').append(c);
    }
    QByteArray out = table.left(header);
    WriteU16(out, 4, header);
    QByteArray strings;
    // Copies the string whose length and offset are at `at` into the new storage, `added` after.
    const auto copy_string = [&](qsizetype at, const QByteArray& added) {
        const qsizetype length = ReadU16(table, at);
        const qsizetype from = storage + ReadU16(table, at + 2);
        if (from + length > table.size() || strings.size() + length + added.size() > 0xFFFF) {
            return false;
        }
        WriteU16(out, at, length + added.size());
        WriteU16(out, at + 2, strings.size());
        strings.append(table.constData() + from, length).append(added);
        return true;
    };
    for (qsizetype r = 6; r < records_end; r += 12) {
        const quint16 platform = ReadU16(table, r);
        const quint16 id = ReadU16(table, r + 6);
        QByteArray added;
        if (id == 1 || id == 3 || id == 4 || id == 16 || id == 21) {
            // Unicode and Windows names are UTF-16BE; Macintosh names are single bytes, of
            // which ASCII is a part in every encoding.
            added = platform == 1 ? suffix : platform == 0 || platform == 3 ? utf16_suffix : "";
        }
        if (!copy_string(r + 8, added)) {
            return {};
        }
    }
    for (qsizetype t = records_end + 2; t < header; t += 4) {
        if (!copy_string(t, {})) {
            return {};
        }
    }
    return out + strings;
}

// The font file of the copy of `face`: its own tables with the reduced character map and the
// renamed family; null when the face has no look-alikes (nothing to leave out) or the copy
// cannot be made.
Blob CopyOf(hb_face_t* face) {
    const Set kept = KeptCodePoints(face);
    Set all(hb_set_create());
    hb_face_collect_unicodes(face, all.get());
    if (hb_set_is_equal(kept.get(), all.get())) {
        return {};
    }
    const Blob cmap = CharacterMap(face, kept.get());
    const QByteArray name = RenamedNameTable(TableBytes(face, kName));
    if (!cmap || name.isEmpty()) {
        return {};
    }
    const Blob name_blob(hb_blob_create(name.constData(), static_cast<unsigned>(name.size()),
                                        HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    const Face builder(hb_face_builder_create());
    for (const hb_tag_t tag : TableTags(face)) {
        const Blob original(tag == kCmap || tag == kName ? nullptr
                                                         : hb_face_reference_table(face, tag));
        hb_blob_t* table = tag == kCmap   ? cmap.get()
                           : tag == kName ? name_blob.get()
                                          : original.get();
        if (!hb_face_builder_add_table(builder.get(), tag, table)) {
            return {};
        }
    }
    return Blob(hb_face_reference_blob(builder.get()));
}

// The installed face with this family whose name table is `name_table` (the face Qt loaded),
// found through fontconfig; null when there is none.
Face InstalledFace(const QString& family, const QByteArray& name_table) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    Face found;
    for (int f = 0; fonts != nullptr && f < fonts->nfont && !found; ++f) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[f], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetInteger(fonts->fonts[f], FC_INDEX, 0, &index) != FcResultMatch) {
            continue;
        }
        const Blob blob(hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file)));
        if (!blob) {
            continue;
        }
        // The upper half of a fontconfig index numbers a variable font's named instance.
        Face face(hb_face_create(blob.get(), static_cast<unsigned>(index) & 0xFFFFU));
        if (TableBytes(face.get(), kName) == name_table) {
            found = std::move(face);
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The copy of one installed face, kept for the life of the process.
struct Copy {
    QString family;    // registered with the font database; empty when the face is printed as is
    QRawFont at_size;  // the copy at the pixel size last asked for
};

// Makes the copy of `face` and registers it as an application font: Qt's PDF writer embeds
// registered fonts (a raw font loaded from memory would be drawn as outlines, without text).
// The font file stays in HarfBuzz's buffer for the life of the process; Qt reads it in place.
QString MakeCopy(const QRawFont& face) {
    const Face installed = InstalledFace(face.familyName(), face.fontTable("name"));
    Blob file = installed ? CopyOf(installed.get()) : Blob();
    unsigned length = 0;
    const char* data = hb_blob_get_data(file.get(), &length);
    if (length == 0) {
        return {};
    }
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(data, static_cast<qsizetype>(length)));
    for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
        if (family.endsWith(QLatin1String(kFamilySuffix))) {
            // Qt reads the font from this buffer from now on: kept, and never freed.
            static auto* const files = new std::vector<Blob>();
            files->push_back(std::move(file));
            return family;
        }
    }
    if (id >= 0) {
        QFontDatabase::removeApplicationFont(id);
    }
    return {};
}

// The registered copy at a pixel size; invalid when Qt gives another face for its family.
QRawFont CopyAtSize(const QString& family, qreal pixel_size) {
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont copy = QRawFont::fromFont(font);
    if (copy.familyName() != family) {
        return {};
    }
    copy.setPixelSize(pixel_size);
    return copy;
}

// The copies made, by the installed face's family and style.
QHash<QString, Copy>& Copies() {
    static QHash<QString, Copy> copies;
    return copies;
}

QString KeyOf(const QRawFont& face) {
    return face.familyName() + u'\n' + face.styleName();
}

}  // namespace

namespace SearchableFace {

void Prepare(const QFont& font) {
    const QRawFont face = QRawFont::fromFont(font, QFontDatabase::Japanese);
    if (face.isValid() && !Copies().contains(KeyOf(face))) {
        Copies().insert(KeyOf(face), Copy{MakeCopy(face), QRawFont()});
    }
}

QRawFont ForPrint(const QRawFont& face) {
    const auto found = Copies().find(KeyOf(face));
    if (found == Copies().end() || found->family.isEmpty()) {
        return face;
    }
    Copy& copy = found.value();
    if (!copy.at_size.isValid() || copy.at_size.pixelSize() != face.pixelSize()) {
        copy.at_size = CopyAtSize(copy.family, face.pixelSize());
    }
    return copy.at_size.isValid() ? copy.at_size : face;
}

void DrawText(QPainter& painter, QPointF baseline, const QString& text) {
    QTextLayout layout(text, painter.font(), painter.device());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPointF origin = baseline - QPointF(0, line.ascent());
    for (QGlyphRun run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QRawFont copy = ForPrint(face);
        // Whether the code point starting at UTF-16 index i is one the copy leaves out.
        const auto left_out = [&](qsizetype i) {
            char32_t c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            }
            return face.supportsCharacter(c) && !copy.supportsCharacter(c);
        };
        bool any_left_out = false;
        for (qsizetype i = 0; i < text.size() && !any_left_out && copy != face; ++i) {
            any_left_out = left_out(i);
        }
        if (!any_left_out) {
            run.setRawFont(copy);
            painter.drawGlyphRun(origin, run);
            continue;
        }
        // The face's glyphs stretch by stretch: the left-out characters, and the others.
        qsizetype from = 0;
        while (from < text.size()) {
            const bool out = left_out(from);
            qsizetype to = from + 1;
            while (to < text.size() && (text.at(to).isLowSurrogate() || left_out(to) == out)) {
                ++to;
            }
            for (QGlyphRun part :
                 layout.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
                if (part.rawFont() == face) {
                    part.setRawFont(out ? face : copy);
                    painter.drawGlyphRun(origin, part);
                }
            }
            from = to;
        }
    }
}

}  // namespace SearchableFace
