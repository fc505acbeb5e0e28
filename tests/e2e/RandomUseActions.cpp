// What a person (or the logger) could do right now: the choices of a random-use step, built
// from what is on screen: a modal box or dialog when one shows, else the main window with its
// panel, data windows and menus; the logger's events are always possible.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include "RandomUser.h"
#include "app/MessageForm.h"
#include "dataview/GraphPicture.h"
#include "dataview/RealTimeRecorder.h"
#include "dataview/ReportForm.h"

namespace {

// What a person reads on a widget, for the log.
QString Label(const QWidget* w) {
    // The label comes from the first non-empty of four sources, in order: the accessible name, a
    // button's text, the object name and the class name. Every widget therefore gets some label
    // for the log.
    QString name = w->accessibleName();
    if (name.isEmpty()) {
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            name = b->text();
        }
    }
    if (name.isEmpty()) {
        name = w->objectName();
    }
    if (name.isEmpty()) {
        name = QString::fromLatin1(w->metaObject()->className());
    }
    // simplified() collapses newlines and runs of spaces, so a two-line button text stays on one
    // log line. left(40) bounds the length: a 55-character text keeps its first 40 characters.
    return name.simplified().left(40);
}

// The widget can take a click now: shown, enabled, and not under another modal window.
bool Usable(const QWidget* w) {
    // Only visibility and enabled state are checked. isVisible() is false when any ancestor is
    // hidden, and isEnabled() is false when any ancestor is disabled. The actions also pass their
    // QPointer guards here, and a guard whose widget has been deleted converts to null, so it
    // counts as unusable.
    return w != nullptr && w->isVisible() && w->isEnabled();
}

// A mouse event sent as the window system would, with the button held during moves.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // The event carries both the local point and the global point from mapToGlobal. The changing
    // button is LeftButton for press and release and NoButton for a move. `held` gives the buttons
    // down during the event, so a drag move reports LeftButton held.
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the stack-allocated event before
    // this returns.
    QApplication::sendEvent(w, &event);
}

// One typed character, as a keyboard or an input method sends it (the test library's key
// table knows only ASCII).
void TypeChar(QWidget* w, QChar c) {
    // ASCII characters go through QTest::keyClicks, which maps them to key codes.
    if (c.unicode() < 0x80) {
        QTest::keyClicks(w, QString(c));
        return;
    }
    // Other characters, such as fullwidth digits, carry Key_unknown and put the character only in
    // the event's text, as an input method would.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
}

}  // namespace

// The weighted list is built afresh for every step from what is on screen now. Each choice holds a
// label, a weight and an action that runs later. That is why every action re-checks its QPointer
// guard: the widget may be gone by the time the action runs.
std::vector<RandomUser::Choice> RandomUser::Choices() {
    std::vector<Choice> choices;
    // Waiting is always possible: a moment, or until the logger's operation has ended.
    choices.push_back({QStringLiteral("wait a moment"), 6,
                       [this] { wait_until_ms_ = run_time_.elapsed() + 20 + Pick(400); }});
    // Besides the flag, the moment the idle wait began is kept against run_time_, so the length of
    // the wait can be measured.
    choices.push_back({QStringLiteral("wait until the operation ends"), 3, [this] {
                           wait_for_idle_ = true;
                           idle_wait_began_ms_ = run_time_.elapsed();
                       }});
    // The logger, disk, clock and FIFO choices are added before any screen check, so they are
    // offered even while a popup or a modal box is open.
    AddLoggerChoices(choices);
    // An open popup, such as a combo box list or a menu, takes the input. So only escaping or
    // picking from it is offered, and the function returns early without the modal or main-window
    // choices.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPointer<QWidget> guard(popup);
        choices.push_back({QStringLiteral("escape from the open list"), 10, [guard] {
                               if (!guard.isNull()) {
                                   QTest::keyClick(guard, Qt::Key_Escape);
                               }
                           }});
        // A combo box popup has an item view among its children, so it can be picked from. A popup
        // without one, such as a menu, is offered only Escape.
        if (auto* view = popup->findChild<QAbstractItemView*>(); view != nullptr) {
            QPointer<QAbstractItemView> list(view);
            choices.push_back({QStringLiteral("pick an entry of the open list"), 10, [this, list] {
                                   if (list.isNull() || list->model() == nullptr) {
                                       return;
                                   }
                                   const int rows = list->model()->rowCount();
                                   if (rows > 0) {
                                       // The row comes from Pick(rows) and Return commits it as a
                                       // keyboard user would. With zero rows nothing happens.
                                       list->setCurrentIndex(list->model()->index(Pick(rows), 0));
                                       QTest::keyClick(list, Qt::Key_Return);
                                   }
                               }});
        }
        return choices;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // last_modal_ holds the modal seen at the previous step, so a dialog that stays open over
    // several steps is tallied once. Message boxes are never tallied here.
    if (modal != nullptr && modal != last_modal_ && qobject_cast<QMessageBox*>(modal) == nullptr) {
        // Each dialog met, counted by its kind (the report and print dialogs among them).
        Tally(QStringLiteral("dialog ") + QString::fromLatin1(modal->metaObject()->className()));
    }
    last_modal_ = modal;
    // Message boxes and file dialogs have their own builders. Any other modal gets the generic
    // widget choices plus Escape and its close box. With no modal at all, the main window's
    // choices are built.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        AddMessageBoxChoices(box, choices);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        AddFileDialogChoices(dialog, choices);
    } else if (modal != nullptr) {
        AddWidgetChoices(modal, choices);
        QPointer<QWidget> guard(modal);
        // Escape and close weigh 2 each against the weights of the dialog's own widgets, so a
        // dialog is mostly worked with before it is dismissed.
        choices.push_back({QStringLiteral("Escape on ") + Label(modal), 2, [guard] {
                               if (!guard.isNull()) {
                                   QTest::keyClick(guard, Qt::Key_Escape);
                               }
                           }});
        choices.push_back({QStringLiteral("close box of ") + Label(modal), 2, [guard] {
                               if (!guard.isNull()) {
                                   guard->close();
                               }
                           }});
    } else {
        AddMainWindowChoices(choices);
    }
    return choices;
}

// Each button of the box becomes one choice of weight 12. The first 60 characters of the question
// go into the label, so the log shows what was answered.
void RandomUser::AddMessageBoxChoices(QMessageBox* box, std::vector<Choice>& choices) {
    QPointer<QMessageBox> guard(box);
    for (QAbstractButton* button : box->buttons()) {
        QPointer<QAbstractButton> b(button);
        choices.push_back({QStringLiteral("answer \"%1\" with %2")
                               .arg(box->text().simplified().left(60), Label(button)),
                           12, [this, guard, b] {
                               if (!guard.isNull() && !b.isNull()) {
                                   // The answer goes through AnswerBox rather than a direct click,
                                   // so the tracked windows learn whether their save question was
                                   // refused.
                                   AnswerBox(guard, b);
                               }
                           }});
    }
    // Escape goes straight to the box without AnswerBox, so no tracked window's let_go changes for
    // it.
    choices.push_back(
        {QStringLiteral("Escape on the box \"%1\"").arg(box->text().left(40)), 2, [guard] {
             if (!guard.isNull()) {
                 QTest::keyClick(guard, Qt::Key_Escape);
             }
         }});
}

void RandomUser::AnswerBox(QMessageBox* box, QAbstractButton* button) {
    // A save question answered anything but No asks again before the window may go.
    const QString text = box->text();
    // A button counts as No either by its role or by being the standard No button. A No button
    // with its own text is therefore recognised too.
    const bool no = box->buttonRole(button) == QMessageBox::NoRole ||
                    box->standardButton(button) == QMessageBox::No;
    // The question belongs to a shown window of that caption (a window that has gone from the
    // screen keeps what was answered for it: two windows may share a caption).
    for (Tracked& t : tracked_) {
        // The match is by the caption appearing in the question text. Forms that are deleted or
        // hidden are skipped and keep their earlier answer. Every shown window whose caption
        // appears gets this answer.
        if (!t.form.isNull() && t.form->isVisible() && !t.caption.isEmpty() &&
            text.contains(t.caption)) {
            // let_go becomes true only for No; Yes, Cancel or any other button sets it false.
            t.let_go = no;
        }
    }
    // let_go is updated before the click because the click may close the box, and the window it
    // asks about, at once.
    QTest::mouseClick(button, Qt::LeftButton);
}

void RandomUser::AddFileDialogChoices(QFileDialog* dialog, std::vector<Choice>& choices) {
    QPointer<QFileDialog> guard(dialog);
    // choose selects the given path in the dialog and accepts it. It does nothing if the dialog
    // has been deleted in the meantime.
    const auto choose = [guard](const QString& path) {
        if (!guard.isNull()) {
            guard->selectFile(path);
            static_cast<QDialog*>(guard.data())->accept();
        }
    };
    // Only three names, print-0 to print-2, are used, so later saves often land on a file that
    // already exists.
    const QString saves = dir_.filePath(QStringLiteral("saves"));
    choices.push_back({QStringLiteral("file dialog: a new PDF"), 6, [this, choose, saves] {
                           choose(saves + QStringLiteral("/print-%1.pdf").arg(Pick(3)));
                       }});
    // The chosen path is files_.unwritable with ".pdf" appended.
    choices.push_back({QStringLiteral("file dialog: a place nobody can write"), 2,
                       [this, choose] { choose(files_.unwritable + QStringLiteral(".pdf")); }});
    choices.push_back({QStringLiteral("file dialog: cancel"), 3, [guard] {
                           if (!guard.isNull()) {
                               guard->reject();
                           }
                       }});
}

// The paths for a file dialog are chosen by return value, with an empty list meaning cancel. Save
// and open dialogs are told apart by acceptMode.
QStringList RandomUser::FileDialogAnswer(QFileDialog& dialog) {
    if (dialog.acceptMode() == QFileDialog::AcceptSave) {
        // A dialog counts as a PDF one when any name filter mentions "pdf" in any case, e.g. "PDF
        // files (*.pdf)".
        const bool pdf =
            dialog.nameFilters().join(u' ').contains(QStringLiteral("pdf"), Qt::CaseInsensitive);
        // One draw of 0 to 23 is split into bands. For a PDF dialog: 0–7 a new name, 8–11 the good
        // PDF, 12–14 the second FIFO, 15–16 a name without ".pdf", 17–18 an unwritable place or a
        // missing folder. 19–23 leave the path empty, which is a cancel.
        const int pick = Pick(24);
        QString path;
        if (pdf) {
            // A report or a print to a PDF file: new names, a good PDF, the FIFO, a name without
            // ".pdf" (the program adds it and asks about one that exists), places nobody can
            // write, or cancel.
            if (pick < 8) {
                path = files_.saves + QStringLiteral("/print-%1.pdf").arg(Pick(3));
            } else if (pick < 12) {
                path = files_.good_pdf;
            } else if (pick < 15 && files_.fifos.size() > 1) {
                path = files_.fifos.at(1);
            } else if (pick < 17) {
                path = Pick(2) == 0 ? files_.saves + QStringLiteral("/good")
                                    : files_.saves + QStringLiteral("/print-%1").arg(Pick(3));
            } else if (pick < 19) {
                path = Pick(2) == 0 ? files_.unwritable + QStringLiteral(".pdf")
                                    : files_.missing_folder + QStringLiteral(".pdf");
            }
        } else if (pick < 13) {
            path = PickOf(
                std::vector<QString>(files_.save_targets.begin(), files_.save_targets.end()));
        } else if (pick < 15 && !files_.fifos.isEmpty()) {
            path = files_.fifos.front();
        } else if (pick < 18) {
            path = Pick(3) == 0 ? files_.missing_folder : files_.unwritable;
        }
        // An empty path is logged as "cancel".
        Note(QStringLiteral("  save dialog: %1").arg(path.isEmpty() ? "cancel" : path));
        // The path is stored even when empty, so a cancel replaces the previous save path.
        last_save_path_ = path;
        if (!path.isEmpty()) {
            // The disk fills up now and then just as the file is written.
            if (!full_disk_ && Pick(6) == 0) {
                Note(QStringLiteral("  the disk is full as it is written"));
                Tally(QStringLiteral("writes to a full disk"));
                full_disk_ = std::make_unique<FileSizeLimit>(Pick(2) == 0 ? 0 : 16 * 1024);
            }
            // A replace check still pending from an earlier save is settled by CheckOutputs before
            // the new one takes its place.
            if (replace_check_) {
                CheckOutputs();
            }
            // For a PDF dialog the expected file gets ".pdf" when the name lacks it: saves/good is
            // expected as saves/good.pdf.
            const QString target = pdf && !path.endsWith(QStringLiteral(".pdf"))
                                       ? path + QStringLiteral(".pdf")
                                       : path;
            // The target's current bytes are kept with the check, so the result can later be
            // compared with what was there before the save.
            replace_check_ = ReplaceCheck{target, RandomUseFiles::Bytes(target), pdf, false};
        }
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    // One open dialog in four is cancelled.
    if (Pick(4) == 0) {
        Note(QStringLiteral("  open dialog: cancel"));
        return {};
    }
    // PickOf takes a vector, so the pool is copied into one for the pick.
    QStringList paths{PickOf(std::vector<QString>(files_.pool.begin(), files_.pool.end()))};
    // When the large file is drawn, it is kept only one time in three; otherwise the first pool
    // entry is opened, so the large file is opened rarely.
    if (paths.front() == files_.large && Pick(3) != 0) {
        paths = {files_.pool.front()};  // the large file now and then only
    }
    Note(QStringLiteral("  open dialog: %1").arg(paths.join(u' ')));
    return paths;
}

// A fixed set of awkward field entries is built once: empty, zero, leading zeros, large and
// negative numbers, letters, non-ASCII digits and letters, an exponent, a decimal, a date and
// time, and a run of 300 characters.
QString RandomUser::SomeText() {
    static const std::vector<QString> texts = {QString(),
                                               QStringLiteral("0"),
                                               QStringLiteral("7"),
                                               QStringLiteral("10"),
                                               QStringLiteral("59"),
                                               QStringLiteral("240"),
                                               QStringLiteral("1234"),
                                               QStringLiteral("0007"),
                                               QStringLiteral("99999"),
                                               QStringLiteral("-1"),
                                               QStringLiteral("abc"),
                                               QStringLiteral("１２"),
                                               QStringLiteral("1e3"),
                                               QStringLiteral("12.5"),
                                               QStringLiteral("2026/12/14 10:00:00"),
                                               QStringLiteral("ｱｲｳ"),
                                               QString(300, u'x')};
    return PickOf(texts);
}

// Limit-like values: small and large, decimal, negative, zero and tiny exponents. One time in four
// the general set of SomeText is used instead.
QString RandomUser::SomeLimitText() {
    static const std::vector<QString> texts = {QString(),
                                               QStringLiteral("25"),
                                               QStringLiteral("20"),
                                               QStringLiteral("30.5"),
                                               QStringLiteral("-5"),
                                               QStringLiteral("0"),
                                               QStringLiteral("22"),
                                               QStringLiteral("8"),
                                               QStringLiteral("83.144"),
                                               QStringLiteral("100"),
                                               QStringLiteral("-41"),
                                               QStringLiteral("1e-12")};
    return Pick(4) == 0 ? SomeText() : PickOf(texts);
}

void RandomUser::AddWidgetChoices(QWidget* root, std::vector<Choice>& choices) {
    // findChildren searches recursively, so nested widgets are reached too. Each widget takes only
    // the first branch its class matches, tested in this order: button, combo box, tab bar,
    // editable line, spin box, scroll bar, header, item view, graph.
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Menus are skipped here; their items are offered as actions in AddMainWindowChoices.
        if (!Usable(w) || qobject_cast<QMenu*>(w) != nullptr) {
            continue;
        }
        QPointer<QWidget> guard(w);
        const QString label = Label(w);
        if (qobject_cast<QAbstractButton*>(w) != nullptr) {
            // The panel's buttons start the logger's operations: the deep paths (downloads,
            // recordings, real-time runs) are reached often.
            const bool on_panel = desktop_ && desktop_->Panel()->isAncestorOf(w);
            // A click on a panel button weighs 30 against 8 for any other button.
            choices.push_back({QStringLiteral("click ") + label, on_panel ? 30 : 8, [guard] {
                                   if (Usable(guard)) {
                                       QTest::mouseClick(guard, Qt::LeftButton, {},
                                                         guard->rect().center());
                                   }
                               }});
            choices.push_back({QStringLiteral("Space on ") + label, 1, [guard] {
                                   if (Usable(guard)) {
                                       guard->setFocus();
                                       QTest::keyClick(guard, Qt::Key_Space);
                                   }
                               }});
            // Check boxes are not held. The hold presses the button and keeps it in held_; no
            // release is sent here.
            if (qobject_cast<QCheckBox*>(w) == nullptr) {
                choices.push_back({QStringLiteral("hold ") + label, 1, [this, guard] {
                                       if (Usable(guard)) {
                                           QTest::mousePress(guard, Qt::LeftButton, {},
                                                             guard->rect().center());
                                           held_ = guard;
                                       }
                                   }});
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QPointer<QComboBox> c(combo);
            choices.push_back(
                {QStringLiteral("choose in ") + label, 5, [this, c] {
                     if (Usable(c) && c->count() > 0) {
                         // One of five keys moves the current entry without opening the list. An
                         // empty combo box gets no key.
                         static constexpr std::array keys = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home,
                                                             Qt::Key_End, Qt::Key_PageDown};
                         QTest::keyClick(c, keys[static_cast<std::size_t>(Pick(keys.size()))]);
                     }
                 }});
            choices.push_back({QStringLiteral("open the list of ") + label, 2, [c] {
                                   if (Usable(c)) {
                                       // showPopup opens the list, which the next step's Choices
                                       // meets as the active popup.
                                       c->showPopup();
                                   }
                               }});
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            QPointer<QTabBar> t(tabs);
            choices.push_back({QStringLiteral("tab of ") + label, 4, [this, t] {
                                   if (Usable(t) && t->count() > 0) {
                                       // The click goes to the centre of a random tab's rectangle,
                                       // so the tab bar switches as it would for a mouse.
                                       const int i = Pick(t->count());
                                       QTest::mouseClick(t, Qt::LeftButton, {},
                                                         t->tabRect(i).center());
                                   }
                               }});
        } else if (auto* line = qobject_cast<QLineEdit*>(w);
                   line != nullptr && !line->isReadOnly()) {
            QPointer<QLineEdit> l(line);
            // Fields in a ReportForm window get limit-like text; all other fields get the general
            // text.
            const bool report_field = qobject_cast<ReportForm*>(line->window()) != nullptr;
            choices.push_back({QStringLiteral("type into ") + label, 4, [this, l, report_field] {
                                   if (!Usable(l)) {
                                       return;
                                   }
                                   const QString text = report_field ? SomeLimitText() : SomeText();
                                   Note(QStringLiteral("  typed \"%1\"").arg(text.left(20)));
                                   // Selecting all and pressing Backspace clears the old content
                                   // first, so the typed text replaces it. An empty pick leaves
                                   // the field empty.
                                   l->setFocus();
                                   l->selectAll();
                                   QTest::keyClick(l, Qt::Key_Backspace);
                                   // Key by key: a key may show a box, and the field may be
                                   // gone when it has been answered.
                                   for (const QChar c : text) {
                                       if (!Usable(l)) {
                                           break;
                                       }
                                       TypeChar(l, c);
                                   }
                                   // Return follows one time in three, and only if the field is
                                   // still usable.
                                   if (Pick(3) == 0 && Usable(l)) {
                                       QTest::keyClick(l, Qt::Key_Return);
                                   }
                               }});
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            QPointer<QAbstractSpinBox> s(spin);
            // Up or Down, half each.
            choices.push_back({QStringLiteral("step ") + label, 3, [this, s] {
                                   if (Usable(s)) {
                                       QTest::keyClick(s, Pick(2) == 0 ? Qt::Key_Up : Qt::Key_Down);
                                   }
                               }});
        } else if (auto* bar = qobject_cast<QScrollBar*>(w)) {
            QPointer<QScrollBar> b(bar);
            choices.push_back({QStringLiteral("scroll ") + label, 2, [this, b] {
                                   if (Usable(b)) {
                                       // The value is uniform over the whole range, bounds
                                       // included: a range of 0 to 99 calls Pick(100).
                                       b->setValue(b->minimum() +
                                                   Pick(b->maximum() - b->minimum() + 1));
                                   }
                               }});
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            QPointer<QHeaderView> h(header);
            choices.push_back({QStringLiteral("click a column title"), 1, [this, h] {
                                   if (Usable(h) && h->count() > 0) {
                                       const int section = Pick(h->count());
                                       // sectionViewportPosition is the section's left edge in
                                       // viewport coordinates. Adding half the section's size
                                       // gives its middle, and the click goes to the header's
                                       // viewport.
                                       const int x = h->sectionViewportPosition(section) +
                                                     h->sectionSize(section) / 2;
                                       QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                                                         QPoint(x, h->height() / 2));
                                   }
                               }});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            QPointer<QAbstractItemView> v(view);
            choices.push_back({QStringLiteral("click a row of ") + label, 3, [this, v] {
                                   if (!Usable(v) || v->model() == nullptr) {
                                       return;
                                   }
                                   const int rows = v->model()->rowCount();
                                   if (rows == 0) {
                                       return;
                                   }
                                   // A random row is taken in column 0. scrollTo brings it into
                                   // view first, so visualRect gives a point on screen.
                                   const QModelIndex index = v->model()->index(Pick(rows), 0);
                                   v->scrollTo(index);
                                   const QPoint at = v->visualRect(index).center();
                                   // One click in four is a double click.
                                   if (Pick(4) == 0) {
                                       QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
                                   } else {
                                       QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
                                   }
                               }});
        } else if (auto* graph = qobject_cast<GraphPicture*>(w)) {
            QPointer<GraphPicture> g(graph);
            choices.push_back({QStringLiteral("drag on ") + label, 3, [this, g] {
                                   if (!Usable(g)) {
                                       return;
                                   }
                                   // Points are picked inside the widget. max(1, …) keeps Pick's
                                   // argument positive for a widget of zero size.
                                   const auto point = [&] {
                                       return QPoint(Pick(std::max(1, g->width())),
                                                     Pick(std::max(1, g->height())));
                                   };
                                   const QPoint from = point();
                                   const QPoint to = point();
                                   // Press, a move to the midpoint, a move to the end, then the
                                   // release with no button held. Each later event is sent only if
                                   // the graph still exists, since any of them may delete it.
                                   SendMouse(g, QEvent::MouseButtonPress, from, Qt::LeftButton);
                                   if (!g.isNull()) {
                                       SendMouse(g, QEvent::MouseMove, (from + to) / 2,
                                                 Qt::LeftButton);
                                   }
                                   if (!g.isNull()) {
                                       SendMouse(g, QEvent::MouseMove, to, Qt::LeftButton);
                                   }
                                   if (!g.isNull()) {
                                       SendMouse(g, QEvent::MouseButtonRelease, to, Qt::NoButton);
                                   }
                               }});
            // A move with no button held points at a random spot, as a hovering mouse does.
            choices.push_back({QStringLiteral("point at ") + label, 2, [this, g] {
                                   if (Usable(g)) {
                                       SendMouse(g, QEvent::MouseMove,
                                                 QPoint(Pick(std::max(1, g->width())),
                                                        Pick(std::max(1, g->height()))),
                                                 Qt::NoButton);
                                   }
                               }});
        }
    }
}

void RandomUser::AddMainWindowChoices(std::vector<Choice>& choices) {
    MainForm& main = desktop_->Main();
    AddWidgetChoices(&main, choices);
    // The menus' items, as chosen from the opened menu (opening it brings its items up to date).
    for (int m = 0; m < 4; ++m) {
        if (main.isEnabled()) {
            // The update signal is sent only while the main window is enabled, before its items'
            // state is read.
            Q_EMIT main.MenuMain(m)->aboutToShow();
        }
        for (QAction* action : main.MenuMain(m)->actions()) {
            // Separators and hidden or disabled items are skipped. All items are skipped while the
            // main window is disabled.
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled() ||
                !main.isEnabled()) {
                continue;
            }
            QPointer<QAction> a(action);
            // Ending the program is picked now and then only.
            const bool ends = action == main.MenuSub(0, 2);
            // The report of the active data window is made often enough to reach its dialog's
            // paths (its fields, its save dialog, a full disk, the FIFO).
            const int weight = ends ? 0 : action == main.ReportItem() ? 4 : 2;
            choices.push_back({QStringLiteral("menu ") + action->text(), weight, [a] {
                                   if (!a.isNull() && a->isEnabled()) {
                                       a->trigger();
                                   }
                               }});
        }
    }
    // The MunePindleControl action weighs 8 while the panel is hidden and 1 while it shows.
    if (QAction* show_panel = main.MunePindleControl();
        main.isEnabled() && show_panel->isEnabled()) {
        // A hidden panel is shown again soon, as its user would.
        choices.push_back({QStringLiteral("menu ") + show_panel->text(),
                           desktop_->Panel()->isVisible() ? 1 : 8,
                           [show_panel] { show_panel->trigger(); }});
    }
    // The window frames: close boxes, maximise and restore.
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) {
        // Hidden sub-windows get no frame choices, and none at all while the main window is
        // disabled.
        if (sub->isHidden() || !main.isEnabled()) {
            continue;
        }
        QPointer<QMdiSubWindow> s(sub);
        const QString label = Label(sub->widget());
        choices.push_back({QStringLiteral("close box of ") + label, 3, [s] {
                               if (!s.isNull()) {
                                   s->close();
                               }
                           }});
        choices.push_back({QStringLiteral("maximise or restore ") + label, 1, [s] {
                               if (!s.isNull()) {
                                   // The choice toggles: a maximised window is restored and any
                                   // other is maximised.
                                   s->isMaximized() ? s->showNormal() : s->showMaximized();
                               }
                           }});
    }
    // The progress window's own close box.
    if (MessageForm* progress = desktop_->Frontend().ProgressWindow(); progress != nullptr) {
        QPointer<MessageForm> p(progress);
        choices.push_back({QStringLiteral("close box of the progress window"), 1, [p] {
                               if (!p.isNull()) {
                                   p->close();
                               }
                           }});
    }
    // The main window's close box (the window manager sends it even to a disabled window).
    choices.push_back({Pick(2) == 0 ? QStringLiteral("close box of the main window")
                                    : QStringLiteral("menu ") + main.MenuSub(0, 2)->text(),
                       1, [this] {
                           if (desktop_) {
                               desktop_->Main().close();
                           }
                       }});
    // Files dropped from a file manager, or handed over by a second program.
    choices.push_back({QStringLiteral("drop files"), 2, [this] {
                           QStringList paths{PickOf(
                               std::vector<QString>(files_.pool.begin(), files_.pool.end()))};
                           if (paths.front() == files_.large && Pick(3) != 0) {
                               paths = {files_.pool.front()};
                           }
                           if (Pick(3) == 0) {
                               paths << files_.pool.at(Pick(static_cast<int>(files_.pool.size())));
                           }
                           Note(QStringLiteral("  files: %1").arg(paths.join(u' ')));
                           // Whether DropFiles reports acceptance decides which line is logged.
                           Note(DropFiles(paths) ? QStringLiteral("  dropped")
                                                 : QStringLiteral("  the window refused them"));
                       }});
    choices.push_back({QStringLiteral("a second program hands files over"), 1, [this] {
                           // Pool entry 1 is handed over one time in three, otherwise entry 0. It
                           // goes straight to Files().Open, with no drag events.
                           const QString path = files_.pool.at(Pick(3) == 0 ? 1 : 0);
                           Note(QStringLiteral("  file: %1").arg(path));
                           desktop_->Files().Open({path});
                       }});
}

void RandomUser::AddLoggerChoices(std::vector<Choice>& choices) {
    // control builds an action that sends one fixed control line to the simulator.
    const auto control = [this](const QString& line) {
        return [this, line] { sim_.Control(line); };
    };
    // Unplug and plug both call LoggerDisturbed before the simulator is told.
    choices.push_back({QStringLiteral("logger: unplug"), 1, [this] {
                           LoggerDisturbed();
                           sim_.Control(QStringLiteral("unplug"));
                       }});
    choices.push_back({QStringLiteral("logger: plug"), 2, [this] {
                           LoggerDisturbed();
                           sim_.Plug();
                       }});
    static const std::vector<QString> faults = {
        QStringLiteral("noreply:02:1"),   QStringLiteral("late:02:900:1"),
        QStringLiteral("err:21:2"),       QStringLiteral("badecho:00:1"),
        QStringLiteral("garbage:all:2"),  QStringLiteral("garbage-only:31:1"),
        QStringLiteral("noreply:31:1"),   QStringLiteral("unplug-after:6"),
        QStringLiteral("late:21:1200:1"), QStringLiteral("err:all:3")};
    // The fault rule is drawn when the action runs and is logged before it is sent.
    choices.push_back({QStringLiteral("logger: a fault"), 1, [this] {
                           const QString rule = PickOf(faults);
                           Note(QStringLiteral("  fault %1").arg(rule));
                           LoggerDisturbed();
                           sim_.Control(QStringLiteral("fault ") + rule);
                       }});
    choices.push_back(
        {QStringLiteral("logger: faults cleared"), 1, control(QStringLiteral("clear-faults"))});
    choices.push_back({QStringLiteral("logger: its clock moves an hour"), 1,
                       control(QStringLiteral("advance 3600"))});
    // The disk fills up (files may grow to 64 KB: small saves pass, larger ones and long
    // journals fail), and has room again later.
    if (!full_disk_) {
        choices.push_back({QStringLiteral("disk: full"), 1,
                           [this] { full_disk_ = std::make_unique<FileSizeLimit>(64 * 1024); }});
    } else {
        choices.push_back({QStringLiteral("disk: room again"), 3, [this] { full_disk_.reset(); }});
    }
    choices.push_back(
        {QStringLiteral("logger: a weak battery"), 1, control(QStringLiteral("battery 200 low"))});
    choices.push_back(
        {QStringLiteral("logger: a good battery"), 1, control(QStringLiteral("battery 40000"))});
    AddComputerChoices(choices);
}

void RandomUser::AddComputerChoices(std::vector<Choice>& choices) {
    // The computer's clock set by hand or by a time service, or a change of daylight saving
    // time: more often while a real-time run measures.
    RealTimeWindow* running = desktop_ ? desktop_->Status().RealDataForm() : nullptr;
    // The steps are in seconds: an hour, a minute and 20 s in each direction, and a day back.
    static const std::vector<int> steps = {-3600, -60, -20, 20, 60, 3600, -86400};
    choices.push_back({QStringLiteral("computer clock: set"), running != nullptr ? 4 : 1, [this] {
                           // Once the offset is below −86400, the next set is an hour forward
                           // rather than a random step. An offset of −90000 gets +3600, while
                           // exactly −86400 still draws from the list.
                           const int seconds = clock_.Offset() < -86400 ? 3600 : PickOf(steps);
                           Note(QStringLiteral("  by %1 s").arg(seconds));
                           clock_.Set(seconds);
                           Tally(seconds < 0 ? QStringLiteral("clock set back")
                                             : QStringLiteral("clock set forward"));
                           if (seconds < 0) {
                               // clock_set_back_ is only ever set true here, never cleared.
                               clock_set_back_ = true;
                           }
                           WatchRunAfterClockSet(QStringLiteral("set by %1 s").arg(seconds));
                       }});
    // "Set right" applies minus the current offset: an offset of +3600 is corrected with
    // Set(−3600). Correcting a positive offset counts as setting the clock back.
    if (clock_.Offset() != 0) {
        choices.push_back({QStringLiteral("computer clock: set right"), 1, [this] {
                               Note(QStringLiteral("  by %1 s").arg(-clock_.Offset()));
                               if (clock_.Offset() > 0) {
                                   clock_set_back_ = true;
                               }
                               clock_.Set(-clock_.Offset());
                               WatchRunAfterClockSet(QStringLiteral("set right"));
                           }});
    }
    // A program starts or stops reading one of the FIFOs among the save targets.
    if (!fifo_readers_.empty()) {
        // A running reader is stopped. A stopped one is started, one time in three with a
        // 4096-byte bound.
        choices.push_back({QStringLiteral("a program reads a FIFO or stops"), 1, [this] {
                               FifoReader& reader = *PickOf(fifo_readers_);
                               if (reader.Running()) {
                                   Note(QStringLiteral("  stops"));
                                   reader.Stop();
                               } else if (Pick(3) == 0) {
                                   Note(QStringLiteral("  starts, to read 4 KB and go"));
                                   reader.Start(4096);
                               } else {
                                   Note(QStringLiteral("  starts"));
                                   reader.Start();
                               }
                           }});
    }
}

void RandomUser::WatchRunAfterClockSet(const QString& what) {
    // The run's recorder stands for it; the window is the one that holds that recorder.
    RealTimeWindow* running = desktop_->Status().RealDataForm();
    DataForm* form = nullptr;
    // The tracked form whose recorder is the running real-time window is sought. If several match,
    // the last one wins.
    for (const Tracked& t : tracked_) {
        if (!t.form.isNull() && t.form->Recorder() != nullptr &&
            static_cast<RealTimeWindow*>(t.form->Recorder()) == running) {
            form = t.form;
        }
    }
    // A run is watched only if it exists, a tracked form holds it, it is measuring and it has at
    // least one sample.
    if (running == nullptr || form == nullptr || !form->IsMeasuring() ||
        form->Data().SampleCount() == 0) {
        return;
    }
    // The interval is held in days. A sixtieth of an hour, 1/1440 day, gives 60 s and is still
    // watched; 61 s returns.
    const double interval_s = form->Recorder()->IntervalDays() * 86400;
    if (interval_s > 60) {
        return;  // too long to wait for in a step or two
    }
    // Two intervals and the logger's answer, with room for a busy machine.
    const qint64 now = run_time_.elapsed();
    // For a 10 s interval the bound is 2 × 10 × 1000 + 8000 = 28000 ms.
    const qint64 bound = static_cast<qint64>(2 * interval_s * 1000) + 8000;
    // The watch keeps the form, its sample count now, the start time, the bound and the
    // description of the clock change.
    clock_watch_ = ClockWatch{form, form->Data().SampleCount(), now, bound, what};
    // The user looks on for an interval: the run's next sample comes before the next step.
    wait_until_ms_ = std::max(wait_until_ms_, now + static_cast<qint64>(interval_s * 1000) + 2000);
}

bool RandomUser::DropFiles(const QStringList& paths) {
    MainForm& main = desktop_->Main();
    // The mime data lives on the stack for the whole exchange, and both events point at it.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    mime.setUrls(urls);
    // The drop point is the centre of the main window.
    const QPointF at(main.width() / 2.0, main.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    // The drop is sent only when the enter event was accepted. A refused enter returns false as
    // the window's refusal.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
    // The result is whether the drop event itself was accepted.
    return drop.isAccepted();
}
