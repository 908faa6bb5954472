// The widgets of the main window and their object names.
#include "frm_main.h"

#include "chooser_keys.h"
#include "focus_wheel_combo_box.h"
#include "frm_board.h"
#include "id_line_edit.h"
#include "status_line.h"

#include "core/buffer_origin.h"
#include "core/config_grids.h"
#include "core/document_lookup.h"
#include "mainwindow/logic/hex_file_commands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace tavrin {

namespace {

// Sets the object name from a Latin-1 literal and hands back the same pointer, so a widget can be
// created, named and stored or laid out in one expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The label is named like every other widget here, so code holding no member pointer to it can
// still reach it through findChild by that name.
QLabel* label(const QString& text, const char* name, QWidget* parent = nullptr) {
    return named(new QLabel(text, parent), name);
}

// The action is appended to the end of the menu, so the calls' order is the order the items appear
// in.
QAction* action(QMenu* menu, const QString& text, const char* name) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* menu(QMenuBar* bar, const QString& title, const char* name) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    // The menu's own action is given the same name as the menu, so a search by that name finds it
    // whether it asks for a QMenu or a QAction.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

QFont dumpFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The style hint tells font matching to fall back to some monospace face if the system's fixed
    // font cannot be used as it is.
    f.setStyleHint(QFont::Monospace);
    return f;
}

QPlainTextEdit* dumpView(const char* name) {
    auto* v = named(new QPlainTextEdit, name);
    v->setReadOnly(true);
    // With no wrapping, each dump line stays one line, so its columns stay aligned and long lines
    // scroll sideways instead of breaking.
    v->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->setFont(dumpFont());
    return v;
}

} // namespace

// Builds the five menus in the order they appear. Each action is either connected to a handler or
// marked with the pendingFeature property, and the loop at the end disables every marked action.
// An action marked after that loop has run would stay enabled.
void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = menu(bar, QStringLiteral("ファイル(&F)"), "file");
    connect(action(file, QStringLiteral("HEXファイルをロード(&O)"), "mnuFileOpen"),
            &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(action(file, QStringLiteral("名前を付けてHEXファイルを保存(&S)"), "mnuFileSave"),
            &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    file->addSeparator();
    // Five recent-file slots start hidden and empty; they are named nmuFile1 to nmuFile5, while
    // the index passed on runs from 0 to 4.
    for (int i = 0; i < 5; ++i) {
        nmuFile[i] = file->addAction(QString());
        nmuFile[i]->setObjectName(QStringLiteral("nmuFile%1").arg(i + 1));
        nmuFile[i]->setVisible(false);
        // i is captured by value, so each slot opens its own history entry; a slot pressed while
        // an operation runs does nothing.
        connect(nmuFile[i], &QAction::triggered, this, [this, i] {
            if (refusedDuringOperation()) return;
            hideChooser();
            OpenHistoryEntry(ctx_, i);
        });
    }
    connect(action(file, QStringLiteral("履歴のクリア(&C)"), "nmuHistryClear"), &QAction::triggered,
            this, &frmMain::nmuHistryClear_Click);
    file->addSeparator();
    connect(action(file, QStringLiteral("終了(&X)"), "exit"), &QAction::triggered, this,
            &frmMain::exit_Click);

    QMenu* asmC = menu(bar, QStringLiteral("ｱｾﾝﾌﾞﾗ(&A)"), "mnuAsmC");
    // The tuples in the braced list must all have one type, so every handler listed here has to
    // share the signature of a no-argument frmMain slot. The narrow literals are decoded as UTF-8
    // when the actions are made.
    for (auto [text, name, handler] :
         {std::tuple{"【生成・ReLoad】(&A)", "mnuASMwithRELOAD", &frmMain::mnuASMwithRELOAD_Click},
          std::tuple{"【生成・ReLoad・書込】(&S)", "mnuAsmReloadProgram",
                     &frmMain::mnuAsmReloadProgram_Click},
          std::tuple{"【ReLoad】(&L)", "mnuRELOAD", &frmMain::mnuRELOAD_Click},
          std::tuple{"ｱｾﾝﾌﾞﾙ・ｺﾝﾊﾟｲﾙするﾌｧｲﾙを指定(&A)", "mnuSourceOpen",
                     &frmMain::mnuSourceOpen_Click},
          std::tuple{"テキストエディタを起動(&E)", "mnuEditer", &frmMain::mnuEditer_Click}})
        connect(action(asmC, QString::fromUtf8(text), name), &QAction::triggered, this, handler);
    // The settings window is a tool window of its own, offered once the program wires it.
    action(asmC, QStringLiteral("ｱｾﾝﾌﾞﾗ・ｺﾝﾊﾟｲﾗ設定(&S)"), "mnuMPASMsetting")
        ->setProperty("pendingFeature", true);

    QMenu* option = menu(bar, QStringLiteral("オプション(&O)"), "mnuOption");
    action(option, QStringLiteral("COMポート設定(&C)"), "confirm")
        ->setProperty("pendingFeature", true);
    option->addSeparator();
    connect(action(option, QStringLiteral("ＰＣバッファメモリ - ALL\"1\"(クリア)(&P)"),
                   "mnuPcBufferMemoryClear"),
            &QAction::triggered, this, &frmMain::mnuPcBufferMemoryClear_Click);
    connect(action(option, QStringLiteral("ＰＣバッファメモリ - ALL\"0\""), "mnuPcBufferMemory_0"),
            &QAction::triggered, this, &frmMain::mnuPcBufferMemory_0_Click);
    option->addSeparator();
    // These four checkable actions are kept as members because operationSettings reads their
    // state. The blank-check skip only counts while the action is both enabled and checked, and
    // the continuous mode counts whenever it is checked.
    mnuBlankSkip = action(
        option, QStringLiteral("プログラム時のブランクチェックをスキップ(Flashマイコンのみ)"),
        "mnuBlankSkip");
    mnuComMode1 = action(option, QStringLiteral("通信モードその１"), "mnuComMode1");
    mnuBoardInfomation = action(option, QStringLiteral("ＰＩＣマイコン情報"), "mnuBoardInfomation");
    mnuLock = action(option, QStringLiteral("連続プログラムモード"), "mnuLock");
    for (QAction* a : {mnuBlankSkip, mnuComMode1, mnuBoardInfomation, mnuLock})
        a->setCheckable(true);
    connect(mnuBlankSkip, &QAction::triggered, this, &frmMain::mnuBlankSkip_Click);
    connect(mnuComMode1, &QAction::triggered, this, &frmMain::mnuComMode1_Click);
    connect(mnuBoardInfomation, &QAction::triggered, this, &frmMain::mnuBoardInfomation_Click);
    connect(mnuLock, &QAction::triggered, this, &frmMain::mnuLock_Click);
    option->addSeparator();
    connect(action(option, QStringLiteral("ウインドウの高さを標準に戻す"), "mnuFrmmainHight"),
            &QAction::triggered, this, &frmMain::mnuFrmmainHight_Click);
    action(option, QStringLiteral("ファームウエアアップデート"), "mnuFirmwareUpdate")
        ->setProperty("pendingFeature", true);

    QMenu* tool = menu(bar, QStringLiteral("ツール(&T)"), "mnuTool");
    for (auto [text, name] :
         {std::pair{"置き換え可能アドレスの検索(ディスアセンブル(１４ＢＩＴコア マイコンのみ))",
                    "mnuSerch"},
          std::pair{"プログラムメモリ使用状況表示(１４ＢＩＴコア マイコンのみ)", "nmuMemStatus"},
          std::pair{"シリアルデータプログラミング", "mnuSerialPgmSetting"},
          std::pair{"インデックス", "nmuindex"}})
        action(tool, QString::fromUtf8(text), name)->setProperty("pendingFeature", true);
    // The action was created by name in the loop just above, so findChild finds it. It is hidden
    // but still exists, and the final loop disables it like the other pending items.
    findChild<QAction*>(QStringLiteral("mnuSerialPgmSetting"))->setVisible(false);

    QMenu* help = menu(bar, QStringLiteral("ヘルプ(&H)"), "mnuHelp");
    connect(action(help, QStringLiteral("ヘルプ(&H)"), "mnuHelpContents"), &QAction::triggered,
            this, &frmMain::mnuHelp_Click);
    // The document window is opened under the same guard as the other menu items: nothing happens
    // while an operation runs, and the chooser is hidden first.
    connect(action(help, QStringLiteral("製作確認資料"), "mnuBoardAmend"), &QAction::triggered,
            this, [this] {
                if (refusedDuringOperation()) return;
                hideChooser();
                showDocument(QString::fromUtf8(kAssemblyCheckDocumentName));
            });
    connect(action(help, QStringLiteral("ログファイルを開く"), "mnuLogFileOpen"),
            &QAction::triggered, this, &frmMain::mnuLogFileOpen_Click);
    connect(action(help, QStringLiteral("インフォメーション"), "info"), &QAction::triggered, this,
            &frmMain::info_Click);
    action(help, QStringLiteral("バージョン情報"), "version")->setProperty("pendingFeature", true);

    // findChildren searches recursively, so it reaches actions owned by the menus under the menu
    // bar. Menu actions carry no pendingFeature property, so they stay enabled.
    for (QAction* a : findChildren<QAction*>())
        if (a->property("pendingFeature").toBool()) a->setEnabled(false);
}

QWidget* frmMain::buildInformationTabs() {
    SSTab_MCU_Infomatin = named(new QTabWidget, "SSTab_MCU_Infomatin");
    // There are ten tabs, and the last five have a single space as their caption. Only pages 0, 1,
    // 2 and 4 get a layout below, so the PIC16 page and pages 5 to 9 stay empty.
    const char* captions[10] = {"12C/F,16F", "16C715", "PIC18", "PIC16", "12F683",
                                " ",         " ",      " ",     " ",     " "};
    // The array is value-initialised to null pointers; the loop then fills all ten entries before
    // any of them is used.
    std::array<QWidget*, 10> pages{};
    for (int i = 0; i < 10; ++i) {
        pages[i] = new QWidget;
        SSTab_MCU_Infomatin->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    // Constructing the layout with the page as its argument installs it on that page. Row 0 shows
    // read-only OSCCAL information, and rows 1 and 2 hold the two values the person can type.
    auto* calib = new QGridLayout(pages[0]);
    calib->addWidget(label(QStringLiteral("OSCCAL情報"), "Label_CalibInfo"), 0, 0);
    // This box is kept in no member, so its object name is the only handle to it.
    auto* readWrite = named(new QLineEdit(QStringLiteral("--")), "Lbl_Calib_ReadWrite_Data");
    readWrite->setReadOnly(true);
    calib->addWidget(readWrite, 0, 1);
    calib->addWidget(label(QStringLiteral("OSCCALデータ(16進数)"), "Label_Calib"), 1, 0);
    auto* calibText = named(new QLineEdit(QStringLiteral("--")), "Text_Calib_Data");
    // Both boxes are stored because operationSettings reads their text. textEdited fires only for
    // the person's edits and not for setText, so filling the boxes from code marks no edit.
    Text_Calib_Data = calibText;
    // Two characters fit one byte in hex; the "--" placeholder also fits this limit.
    calibText->setMaxLength(2);
    calib->addWidget(calibText, 1, 1);
    calib->addWidget(label(QStringLiteral("BGデータ(範囲：０～３)"), "Label_BG"), 2, 0);
    // Text given in the constructor leaves isModified false, so operationSettings reports the
    // default "3" as untyped until the person edits the box.
    auto* bg = named(new QLineEdit(QStringLiteral("3")), "Text_BG");
    Text_BG = bg;
    // The length limit allows only one character; it does not hold the value to the 0 to 3 range
    // named in the label.
    bg->setMaxLength(1);
    calib->addWidget(bg, 2, 1);
    // The typed values are in no file: choosing another part asks before it resets them.
    for (QLineEdit* typed : {calibText, bg})
        connect(typed, &QLineEdit::textEdited, this,
                [this] { bufferEdited(ctx_.s, CalibrationEdited); });

    // The handler is connected to clicked rather than toggled, so setting the box's state from
    // code does not run it.
    auto* parity = new QVBoxLayout(pages[1]);
    Check_Parity_Disp = named(new QCheckBox(QStringLiteral("パリティ表示：")), "Check_Parity_Disp");
    parity->addWidget(Check_Parity_Disp);
    parity->addStretch();
    connect(Check_Parity_Disp, &QCheckBox::clicked, this, &frmMain::Check_Parity_Disp_Click);

    // Each value stands after its own name: "Device ID：" 0x021 "Rev：" 0x003.
    auto* pic18 = new QHBoxLayout(pages[2]);
    pic18->addWidget(label(QStringLiteral("Device ID："), "Label_dvid1"));
    pic18->addWidget(label(QStringLiteral("--"), "Label_DEV_id"));
    pic18->addSpacing(24);
    pic18->addWidget(label(QStringLiteral("Rev："), "Label_dvrev1"));
    pic18->addWidget(label(QStringLiteral("--"), "Label_DEV_rev"));
    pic18->addStretch();

    // The label and combo for BOD, POR and FCAL go into rows 0, 1 and 2, since row is
    // post-incremented. The combos start disabled and empty.
    auto* f683 = new QGridLayout(pages[4]);
    int row = 0;
    for (auto [text, name] : {std::pair{"BOD", "Cmb_BOD_Calib"}, std::pair{"POR", "Cmb_POR_Calib"},
                              std::pair{"FCAL", "Cmb_FCAL_Calib"}}) {
        f683->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
        auto* box = named(new QComboBox, name);
        box->setEnabled(false);
        f683->addWidget(box, row++, 1);
    }
    // The tab widget is also kept in a member; the caller adds it to the side column and caps its
    // height.
    return SSTab_MCU_Infomatin;
}

// Lays out the window from top to bottom: the device row, the operation buttons, the dumps beside
// the side panel, and the status row. The chooser combo and text box are created last, once the
// grids they serve exist.
void frmMain::buildCentral() {
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("Label_back"));
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 4, 6, 4);
    outer->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("デバイス：")));
    Combo_device = named(new FocusWheelComboBox, "Combo_device");
    // The combo is wide enough for 14 characters, and its popup lists up to 24 parts before it
    // scrolls.
    Combo_device->setMinimumContentsLength(14);
    Combo_device->setMaxVisibleItems(24);
    top->addWidget(Combo_device);
    // Every choice runs the selection, also of the part already selected.
    connect(Combo_device, &QComboBox::activated, this, &frmMain::Combo_device_Click);
    top->addWidget(new QLabel(QStringLiteral("プログラムメモリ")));
    top->addWidget(label(QString(), "Label_pm_size"));
    top->addSpacing(12);
    top->addWidget(label(QString(), "Label_ed_size"));
    top->addStretch();
    top->addWidget(label(QString(), "Label_Ver"));
    outer->addLayout(top);

    auto* buttons = new QHBoxLayout;
    // The lambda appends to the buttons row in call order, so buttons appear left to right as they
    // are called. The stretch added later pushes the Hex load, Hex save and COM buttons to the
    // right end.
    auto button = [&](const QString& text, const char* name) {
        auto* b = named(new QPushButton(text), name);
        b->setMinimumHeight(40);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("ブランクチェック(&B)"), "Command_blank"), &QPushButton::clicked,
            this, &frmMain::Command_blank_Click);
    connect(button(QStringLiteral("プログラム(&P)"), "Command_pogram"), &QPushButton::clicked, this,
            &frmMain::Command_pogram_Click);
    connect(button(QStringLiteral("ベリファイ(&V)"), "Command_Vrify"), &QPushButton::clicked, this,
            &frmMain::Command_Vrify_Click);
    connect(button(QStringLiteral("リード(&R)"), "Command_read"), &QPushButton::clicked, this,
            &frmMain::Command_read_Click);
    connect(button(QStringLiteral("拡張機能(&E)"), "Cmd_Extend_Program"), &QPushButton::clicked,
            this, &frmMain::Cmd_Extend_Program_Click);
    auto* command3 = button(QStringLiteral("EEPROM Data 修正"), "Command3");
    command3->setEnabled(false); // until a part with data EEPROM is chosen
    connect(command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
    buttons->addStretch();
    // This button shares the handler of the File menu's load item, so both paths run the same
    // load.
    connect(button(QStringLiteral("Hex ﾛｰﾄﾞ "), "Cmd_open"), &QPushButton::clicked, this,
            &frmMain::mnuFileOpen_Click);
    connect(button(QStringLiteral("Hex 保存"), "Cmd_save"), &QPushButton::clicked, this,
            &frmMain::Cmd_save_Click);
    button(QStringLiteral("COM"), "Command_com")->setProperty("pendingFeature", true);
    outer->addLayout(buttons);

    auto* middle = new QHBoxLayout;
    auto* views = new QVBoxLayout;
    views->addWidget(new QLabel(QStringLiteral("プログラムメモリ")));
    RichTxtPgmMem = dumpView("RichTxtPgmMem");
    // The stretch factors split the height 3 to 2 between the program memory dump and the EEPROM
    // dump.
    views->addWidget(RichTxtPgmMem, 3);
    views->addWidget(label(QStringLiteral("EEPROM"), "Label4"));
    rText_EepromMem = dumpView("rText_EepromMem");
    views->addWidget(rText_EepromMem, 2);
    // The dumps and the side panel share the width 5 to 4.
    middle->addLayout(views, 5);

    auto* side = new QVBoxLayout;
    Frame2 = named(new QGroupBox(QStringLiteral("ID")), "Frame2");
    auto* idRow = new QHBoxLayout(Frame2);
    // The ID box's lost-focus signal stores the typed ID. The operation buttons call the same slot
    // first, so an ID typed just before a shortcut is not lost.
    Text_ID = new IdLineEdit;
    Text_ID->setObjectName(QStringLiteral("Text_ID"));
    // Four characters at most, in the dumps' fixed-pitch font.
    Text_ID->setMaxLength(4);
    Text_ID->setFont(dumpFont());
    idRow->addWidget(Text_ID);
    idRow->addWidget(label(QStringLiteral("Dev："), "Lbl_div"));
    idRow->addWidget(label(QString(), "Lbl_ID_Dev"));
    idRow->addWidget(label(QStringLiteral("Rev："), "Lbl_rev"));
    idRow->addWidget(label(QString(), "Lbl_ID_Rev"));
    idRow->addStretch();
    connect(Text_ID, &IdLineEdit::focusLeft, this, &frmMain::Text_ID_LostFocus);
    connect(Text_ID, &IdLineEdit::clicked, this, &frmMain::Text_ID_Click);
    side->addWidget(Frame2);

    auto* words = new QGridLayout;
    words->addWidget(new QLabel(QStringLiteral("Config1：")), 0, 0);
    // These value labels start empty and have no member pointers; they are reached by their object
    // names.
    words->addWidget(label(QString(), "Text_Config1"), 0, 1);
    words->addWidget(new QLabel(QStringLiteral("Config2：")), 0, 2);
    words->addWidget(label(QString(), "Text_Config2"), 0, 3);
    words->addWidget(new QLabel(QStringLiteral("チェックサム：")), 1, 0);
    words->addWidget(label(QString(), "LblCheckSUM"), 1, 1);
    // The label spans row 1, columns 2 and 3 (row span 1, column span 2).
    words->addWidget(label(QString(), "Label_Debug"), 1, 2, 1, 2);
    side->addLayout(words);

    // There are seven grids, HFGrid1 to HFGrid7, with two columns and no rows. Each one's config
    // word number, i + 1 from 1 to 7, is given to the tab title, the row-change handler and the
    // key watcher.
    SSTab_Config = named(new QTabWidget, "SSTab_Config");
    for (int i = 0; i < 7; ++i) {
        auto* grid = new QTableWidget(0, 2);
        grid->setObjectName(QStringLiteral("HFGrid%1").arg(i + 1));
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(22);
        // Cells are never edited in place; their contents change only through code.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Tab leaves the grid, as in any dialog; the arrows walk its cells.
        grid->setTabKeyNavigation(false);
        grid->horizontalHeader()->setStretchLastSection(true);
        HFGrid[i] = grid;
        SSTab_Config->addTab(grid, configGridTitle(i + 1));
        const int word = i + 1;
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this, grid, word](int, int, int, int) {
                    // A row the person moved to is theirs: the grid keeps it when it is entered
                    // again.
                    if (grid->hasFocus()) grid->setProperty(kRowChosenByPerson, true);
                    HFGrid_RowColChange(word);
                });
        // currentCellChanged does not fire when the current cell is clicked again, so cellClicked
        // runs the same handler for that case.
        connect(grid, &QTableWidget::cellClicked, this,
                [this, word](int, int) { HFGrid_RowColChange(word); });
    }
    // Switching to another config tab hides the chooser.
    connect(SSTab_Config, &QTabWidget::currentChanged, this, [this] { hideChooser(); });
    side->addWidget(SSTab_Config, 1);

    Chk_12F_CalibData_Select =
        named(new QCheckBox(QStringLiteral("ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。")),
              "Chk_12F_CalibData_Select");
    // The box starts hidden, but operationSettings reads its checked state as keepChipCalibration
    // whether it is shown or not.
    Chk_12F_CalibData_Select->hide();
    connect(Chk_12F_CalibData_Select, &QCheckBox::clicked, this,
            &frmMain::Chk_12F_CalibData_Select_Click);
    side->addWidget(Chk_12F_CalibData_Select);
    // buildInformationTabs sets SSTab_MCU_Infomatin, so the height cap on the next line has to
    // come after this call.
    side->addWidget(buildInformationTabs());
    SSTab_MCU_Infomatin->setMaximumHeight(120);
    middle->addLayout(side, 4);
    outer->addLayout(middle, 1);

    buildStatusArea(outer);

    // The combo is parented to the central widget and placed in no layout, so its position is not
    // managed by one; it starts hidden.
    CmbInit = named(new FocusWheelComboBox(central), "CmbInit");
    CmbInit->hide();
    connect(CmbInit, &QComboBox::activated, this, &frmMain::CmbInit_Click);
    // The helper gets three callbacks: open the chooser for a word, hide it, and report a grid
    // entered by keyboard. It is parented to the window, so it is deleted with it.
    auto* keys = new ChooserKeys(*CmbInit,
                                 {[this](int word) { openChooserFromKeyboard(word); },
                                  [this] { hideChooser(); },
                                  [this](int word) { gridEnteredByKeyboard(word); }},
                                 this);
    // This loop dereferences HFGrid, so it must run after the grid loop above has filled all seven
    // entries.
    for (int i = 0; i < 7; ++i)
        keys->watchGrid(*HFGrid[i], i + 1);
    TxtInit = named(new QLineEdit(central), "TxtInit");
    TxtInit->hide();
}

// Appends the bottom row to the given layout and sets LabelCmt, P_Bar and Lbl_Persent.
void frmMain::buildStatusArea(QBoxLayout* into) {
    auto* bottom = new QHBoxLayout;
    LabelCmt = named(new StatusLine, "LabelCmt");
    LabelCmt->setFrameShape(QFrame::StyledPanel);
    LabelCmt->setFrameShadow(QFrame::Sunken);
    // Room for two lines from the start: a verdict may take two (the PIC18 blank check's ends in
    // a line break), and a status line that grew and shrank with it would lay out and repaint
    // the whole window at every such operation's end and the next one's start.
    LabelCmt->setText(QStringLiteral("0\n0"));
    // sizeHint is measured while the text holds two lines, so the minimum height is two lines in
    // the current font, never below 24 pixels. Clearing the text afterwards keeps that height.
    LabelCmt->setMinimumHeight(std::max(24, LabelCmt->sizeHint().height()));
    LabelCmt->clear();
    // The status line takes the width the window gives it: a long text is cut at its end rather
    // than widening the window, and read in full as the line's tooltip.
    LabelCmt->setSizePolicy(QSizePolicy::Ignored, LabelCmt->sizePolicy().verticalPolicy());
    bottom->addWidget(LabelCmt, 1);
    P_Bar = named(new QProgressBar, "P_Bar");
    P_Bar->setTextVisible(false);
    P_Bar->setFixedWidth(160);
    // The bar and the label beside it start hidden. The bar's fixed width of 160 keeps it the same
    // size whenever it is shown.
    P_Bar->hide();
    bottom->addWidget(P_Bar);
    Lbl_Persent = label(QString(), "Lbl_Persent");
    Lbl_Persent->setMinimumWidth(40);
    Lbl_Persent->hide();
    bottom->addWidget(Lbl_Persent);
    // A QLabel paints its background only with autoFillBackground set, so a background colour
    // given through its palette can show.
    auto* firmware = label(QStringLiteral("ライター未接続"), "Label_FirmwareVersion");
    firmware->setFrameShape(QFrame::StyledPanel);
    firmware->setAutoFillBackground(true);
    bottom->addWidget(firmware);
    into->addLayout(bottom);
}

} // namespace tavrin
