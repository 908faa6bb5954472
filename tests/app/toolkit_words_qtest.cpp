// The toolkit's own words among the program's: with the Japanese translations installed, the
// buttons of the program's questions and the file dialog it opens (the toolkit's own dialog, as
// offscreen) speak Japanese, as the question's text names them; without them the program runs on.
#include "app/toolkit_translation.h"
#include "support/app_bench.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tavrin;
using namespace tavrin::test;

namespace {

bool japaneseInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                             QStringLiteral("/qtbase_ja.qm"));
}

// A button's text as the person reads it: without its key ("はい(&Y)" reads "はい").
QString shownText(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$"))).remove(QLatin1Char('&'));
}

// Runs `look` on the modal window of type T once it is up, then closes it with Escape.
template <class T> void whenModal(std::function<void(T*)> look, bool* seen) {
    QTimer::singleShot(10, [look, seen] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w) return whenModal<T>(look, seen);
        look(w);
        *seen = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

struct Bench : AppBench {
    Bench() {
        open();
        showWithParts();
        select("PIC16F84A");
        // Boxes reach the person.
        window().setMessageBoxAnswer({});
    }
    template <class T> T* find(const char* name) {
        return window().findChild<T*>(QLatin1String(name));
    }
};

} // namespace

class ToolkitWords : public QObject {
    Q_OBJECT
  private slots:
    void theBufferQuestionsButtonsAreTheOnesItNames();
    void theSaveDialogSpeaksJapanese();
    void withoutTranslationsTheProgramRunsOn();
};

// An ID typed into the buffer, then another part chosen from the keyboard: the question tells
// what ［いいえ］ does, and its buttons read はい and いいえ.
void ToolkitWords::theBufferQuestionsButtonsAreTheOnesItNames() {
    if (!japaneseInstalled()) QSKIP("the toolkit's Japanese translations are not installed");
    Bench bench;
    auto* id = bench.find<QLineEdit>("Text_ID");
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("5A6B"));
    bench.window().Text_ID_LostFocus();

    QString text;
    QStringList buttons;
    bool seen = false;
    whenModal<QMessageBox>(
        [&](QMessageBox* box) {
            text = box->text();
            for (QAbstractButton* b : box->buttons())
                buttons << shownText(b->text());
        },
        &seen);
    auto* list = bench.find<QComboBox>("Combo_device");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(seen);
    QVERIFY2(text.contains(QStringLiteral("［いいえ］")), qPrintable(text));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
}

// The save dialog's title, buttons and labels are the toolkit's Japanese ones.
void ToolkitWords::theSaveDialogSpeaksJapanese() {
    if (!japaneseInstalled()) QSKIP("the toolkit's Japanese translations are not installed");
    Bench bench;
    QString title;
    QStringList words;
    bool seen = false;
    whenModal<QFileDialog>(
        [&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            for (QAbstractButton* b : box->buttons())
                words << shownText(b->text());
            for (const char* label : {"fileNameLabel", "fileTypeLabel", "lookInLabel"})
                words << shownText(dialog->findChild<QLabel*>(QLatin1String(label))->text());
        },
        &seen);
    QTest::mouseClick(bench.find<QPushButton>("Cmd_save"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("名前を付けて保存"));
    QCOMPARE(words.mid(0, 2), (QStringList{QStringLiteral("保存"), QStringLiteral("キャンセル")}));
    // No word of the dialog is left in English.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString& word : words)
        QVERIFY2(!word.contains(latin), qPrintable(words.join(QLatin1Char('|'))));
}

// A translations folder that is not there: nothing is installed, and the toolkit's words stay its
// own; the program's texts are not the toolkit's to change either way.
void ToolkitWords::withoutTranslationsTheProgramRunsOn() {
    QTemporaryDir empty;
    ToolkitTranslation missing(empty.path());
    QVERIFY(!missing.installed());
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(shownText(box.button(QMessageBox::Yes)->text()), QStringLiteral("Yes"));
}

QTEST_MAIN(ToolkitWords)
#include "toolkit_words_qtest.moc"
