// The designer window and the pickers on the offscreen platform: a page from
// the console dragged, resized and edited on the picture (at 1x and 2x), the
// palette, the parameter editor with a picker, arrow keys, undo and redo,
// which editor the focus lets write, the end of design back into the
// console, the back button's question, and each picker's value and its
// Cancel rule.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/global.h"
#include "base/files.h"
#include "base/text.h"
#include "ui/pages/designer_canvas.h"
#include "ui/pages/designer_window.h"
#include "ui/pages/pickers.h"
#include "pictures/picture_fixtures.h"
#include "pictures/picture_library.h"
#include "ui/gbk.h"
#include "ui/pages/console_window.h"
#include "ui/pictures/picture_window.h"
#include "ui/lang/c_code_dialog.h"
#include "ui/project/parameter_editor.h"
#include "ui/qt_messages.h"
#include "ui/workbench_fixture.h"

using namespace panelcraft;
using namespace panelcraft::ui;
using panelcraft::test::SolidJpeg;

// Each test slot gets a fresh temporary folder and workbench fixture from init, and cleanup tears
// them down, so no test sees another's windows, messages or screen size.
class DesignerWindowTest : public QObject {
  Q_OBJECT

 private:
  // Holds the fixture's workspace; cleanup resets it after the fixture, so the windows are gone
  // before their folder is deleted.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<test::WorkbenchFixture> f_;
  Tglobal* g_ = nullptr;
  DesignerWindow* designer_ = nullptr;
  // Every text passed to the fixture's message hook, converted from GBK, in the order shown; tests
  // read it to see which question was asked.
  QStringList shown_;
  // The reply to questions only: plain messages always get false, whatever this holds.
  bool answer_ = false;

  Workbench& Bench() { return f_->Bench(); }
  QString Front() { return f_->Front(); }
  DesignerCanvas* Canvas() { return designer_->Canvas(); }
  // Reads the "cmdlist" rows top to bottom, so tests compare the statements in their current
  // order.
  QStringList ListTexts() {
    QStringList texts;
    auto* list = designer_->findChild<QListWidget*>("cmdlist");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // Mouse events as the platform sends them, at display pixel (x, y) of the
  // picture at the canvas's zoom.
  QPoint At(int x, int y) {
    // Adding z / 2 aims at the middle of the zoomed square, not its edge. At 2x, pixel (80, 40)
    // lands at offset (161, 81) from the picture's corner. At 1x, z / 2 is 0 and the offset equals
    // the pixel.
    const int z = Canvas()->Zoom();
    return Canvas()->PictureRect().topLeft() + QPoint(x * z + z / 2, y * z + z / 2);
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    // sendEvent delivers synchronously, so the canvas and model have handled the event when Mouse
    // returns.
    QMouseEvent event(type, at, Canvas()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(Canvas(), &event);
  }
  // A hover move comes first, with no button, so the canvas sees the position before the press.
  // Every later move carries LeftButton, and the release repeats the last point. The path must not
  // be empty, since its first element is read unchecked.
  void Drag(std::initializer_list<QPointF> path) {
    auto it = path.begin();
    Mouse(QEvent::MouseMove, *it, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, *it, Qt::LeftButton, Qt::LeftButton);
    for (++it; it != path.end(); ++it) Mouse(QEvent::MouseMove, *it, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, *(path.end() - 1), Qt::LeftButton, Qt::NoButton);
  }
  // The designer takes its page from Console.EditorText when the import signal fires. The text is
  // set and the designer brought to the front first.
  void ImportFromConsole(const std::string& text) {
    Bench().Console.EditorText = text;
    Bench().Navigate("editcmd");
    emit Bench().DesignerImportRequested();
  }

 private slots:
  // The message hook is set and the screen size fixed before the designer is added, so its picture
  // is built at 320 x 240. The console and parameter editor are registered under the names the
  // tests navigate to.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    shown_.clear();
    answer_ = false;
    f_ = std::make_unique<test::WorkbenchFixture>(ToPath(dir_->path()));
    f_->Messages.Answer = [this](const std::string& text, bool question) {
      shown_ << FromGbk(text);
      return question && answer_;
    };
    g_ = f_->g.get();
    g_->Rom.ScreenWidth = 320;
    g_->Rom.ScreenHeight = 240;
    f_->AddLater<ConsoleWindow>("pjm");
    f_->AddLater<ParameterEditor>("prjini");
    f_->Area.resize(1280, 900);
    f_->Area.show();
    designer_ = f_->Add<DesignerWindow>("editcmd");
    QVERIFY(designer_);
  }
  // The fixture goes first, because its windows live in dir_'s folder.
  void cleanup() {
    f_.reset();
    g_ = nullptr;
    dir_.reset();
  }

  // Moving the frame: BOX(10,10,60,40) grabbed at (20,20) and released at (40,35) moves by
  // (20,15), giving BOX(30,25,80,55). Only the release point counts; the middle move does not.
  void dragResizeAndEndDesignIntoTheConsole() {
    // The page comes from the console window's editor and its "辅助设计".
    Bench().Navigate("pjm");
    QWidget* console = f_->Window("pjm");
    auto* editor = console->findChild<QPlainTextEdit*>("txmemo");
    editor->setPlainText("BOX(10,10,60,40,1);\nCPIC(100,100,1,0,0,40,30);");
    console->findChild<QPushButton*>("Button3")->click();
    QCOMPARE(Front(), QString("editcmd"));
    QCOMPARE(ListTexts(), (QStringList{"BOX(10,10,60,40,1)", "CPIC(100,100,1,0,0,40,30)"}));
    // The picture's width follows Rom.ScreenWidth set in init.
    QCOMPARE(designer_->Model.Picture().Width(), 320);

    // The frame is taken where the button went down.
    Drag({At(20, 20), At(25, 22), At(40, 35)});
    QVERIFY(!designer_->Model.Dragging());
    QCOMPARE(ListTexts().value(0), QString("BOX(30,25,80,55,1)"));
    QCOMPARE(designer_->findChild<QLineEdit*>("cmdedit")->text(), QString("BOX(30,25,80,55,1)"));
    // The right edge, at 2x: widget distances are halved back to display pixels.
    designer_->SetZoom(2);
    // Zoom index 1 is 2x, as the At helper and the accessible description below both rely on.
    QCOMPARE(designer_->findChild<QComboBox*>("zoom")->currentIndex(), 1);
    // Grabbing the right edge at x = 80 and releasing at 120 moves x2 by 40 display pixels, from
    // 80 to 120. The left edge and both y values stay as they were.
    Drag({At(80, 40), At(95, 40), At(120, 40)});
    QCOMPARE(ListTexts().value(0), QString("BOX(30,25,120,55,1)"));
    QVERIFY(Canvas()->accessibleDescription().startsWith("320 x 240, 2x"));

    // Ending design writes the statements back with ";" and CRLF line ends, then returns to the
    // console.
    designer_->findChild<QPushButton*>("Button13")->click();
    QCOMPARE(Front(), QString("pjm"));
    QCOMPARE(QString::fromStdString(Bench().Console.EditorText),
             QString("BOX(30,25,120,55,1);\r\nCPIC(100,100,1,0,0,40,30);\r\n"));
    // The console window shows the page as the designer rebuilt it.
    QCOMPARE(editor->toPlainText().remove('\r'), QString("BOX(30,25,120,55,1);\nCPIC(100,100,1,0,0,40,30);\n"));
  }

  // At a fractional scale factor (1.5, say) the platform reports positions
  // between logical pixels: each lands on the display pixel it falls in.
  void fractionalPositionsLandOnTheirPixel() {
    ImportFromConsole("BOX(10,10,60,40,1);");
    // At 1x a logical pixel is a display pixel, so offsets from this corner are display
    // coordinates.
    const QPointF corner = Canvas()->PictureRect().topLeft();  // at 1x
    auto at = [&](double x, double y) { return corner + QPointF(x, y); };
    // 9.9 falls in pixel 9, one left of the frame's x1 of 10; 10.2 falls in pixel 10, on the
    // frame.
    Mouse(QEvent::MouseMove, at(9.9, 20.2), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Canvas()->cursor().shape(), Qt::ArrowCursor);  // pixel 9: left of the frame
    Mouse(QEvent::MouseMove, at(10.2, 20.2), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Canvas()->cursor().shape(), Qt::PointingHandCursor);
    // Pressing at 20.6 lands in pixel 20 and releasing at 30.4 lands in pixel 30. The move of 10
    // on each axis turns (10,10,60,40) into (20,20,70,50).
    Drag({at(20.6, 20.6), at(25.5, 22.5), at(30.4, 30.4)});
    QCOMPARE(ListTexts().value(0), QString("BOX(20,20,70,50,1)"));
  }

  // "转换成C语句": the generator opens with the designer's statements as the
  // console receives them, not with what it held before.
  void toCOpensTheGeneratorWithTheDesignersStatements() {
    ImportFromConsole("BOX(10,10,60,40,1);CLS(0);");
    QStringList inputs;
    // Replacing the dialog runner keeps the generator from running modally; the test only records
    // the text it was given.
    Bench().RunCCodeDialog = [&](CCodeDialog& dialog) { inputs << dialog.Input->toPlainText(); };
    designer_->findChild<QToolButton*>("SpeedButton4")->click();
    QCOMPARE(inputs, QStringList{"BOX(10,10,60,40,1);\nCLS(0);\n"});
    // The console's text is rewritten too, with CRLF, as ending design does.
    QCOMPARE(QString::fromStdString(Bench().Console.EditorText), QString("BOX(10,10,60,40,1);\r\nCLS(0);\r\n"));
  }

  // Right moves the frame by one pixel; Shift+Down moves it by ten, so y1 goes from 10 to 20 and
  // y2 from 40 to 50.
  void clickArrowKeysUndoAndRedo() {
    ImportFromConsole("BOX(10,10,60,40,1);");
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(20, 20));
    QCOMPARE(designer_->Model.MarkedIndex(), 0);
    // Keys reach the canvas only while the window is active and the canvas has focus.
    f_->Area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f_->Area));
    Canvas()->setFocus();
    QTest::keyClick(Canvas(), Qt::Key_Right);
    QTest::keyClick(Canvas(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(ListTexts().value(0), QString("BOX(11,20,61,50,1)"));
    auto* undo = designer_->findChild<QToolButton*>("undo");
    QVERIFY(undo->isEnabled());
    undo->click();  // the nudges of one frame are one step
    QCOMPARE(ListTexts().value(0), QString("BOX(10,10,60,40,1)"));
    // Ctrl+Y and Ctrl+Shift+Z both redo, and Ctrl+Z undoes. After the last redo nothing is left,
    // so redo turns disabled.
    QTest::keyClick(Canvas(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ListTexts().value(0), QString("BOX(11,20,61,50,1)"));
    QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ListTexts().value(0), QString("BOX(10,10,60,40,1)"));
    QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ListTexts().value(0), QString("BOX(11,20,61,50,1)"));
    QVERIFY(!designer_->findChild<QToolButton*>("redo")->isEnabled());
  }

  // The palette button adds a BOX with default values. Its five parameters fill the table in
  // order, with x2 on row 2. Editing a value cell rewrites the statement at once.
  void paletteParametersAndAPicker() {
    ImportFromConsole("");
    designer_->findChild<QPushButton*>("CBG_BOX")->click();
    QCOMPARE(ListTexts(), QStringList{"BOX(0,0,100,100,1)"});
    auto* table = designer_->findChild<QTableWidget*>("ve");
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->item(2, 0)->text(), QString("x2"));
    table->item(2, 1)->setText("150");
    QCOMPARE(ListTexts(), QStringList{"BOX(0,0,150,100,1)"});
    std::string asked;
    // RunPicker is replaced by a stub that records the kind it was asked for and returns 7. The
    // colour row's picker asks for kind "c".
    designer_->RunPicker = [&](const std::string& kind) -> std::optional<int32_t> {
      asked = kind;
      return 7;
    };
    auto* pick = table->findChild<QToolButton*>("pick4");
    QVERIFY(pick);
    // Only some rows get a picker button: row 4 has one, row 0 has none.
    QVERIFY(!table->findChild<QToolButton*>("pick0"));
    pick->click();
    QCOMPARE(asked, std::string("c"));
    QCOMPARE(ListTexts(), QStringList{"BOX(0,0,150,100,7)"});
    QCOMPARE(table->item(4, 1)->text(), QString("7"));
    // A picker that returns nullopt counts as Cancel.
    designer_->RunPicker = [](const std::string&) -> std::optional<int32_t> { return std::nullopt; };
    pick->click();
    QCOMPARE(ListTexts(), QStringList{"BOX(0,0,150,100,7)"});  // Cancel keeps the value
  }

  void statementFieldReorderAndOrientation() {
    ImportFromConsole("BOX(1,1,5,5,1);BOX(2,2,6,6,2);BOX(3,3,7,7,3);");
    auto* list = designer_->findChild<QListWidget*>("cmdlist");
    // Clicking a row chooses that statement and loads it into the statement field.
    emit list->itemClicked(list->item(1));
    auto* field = designer_->findChild<QLineEdit*>("cmdedit");
    QCOMPARE(field->text(), QString("BOX(2,2,6,6,2)"));
    field->selectAll();
    // Typing replaces the chosen statement, and the table follows: its last parameter now reads 4.
    QTest::keyClicks(field, "BOX(2,2,9,9,4)");
    QCOMPARE(ListTexts().value(1), QString("BOX(2,2,9,9,4)"));
    QCOMPARE(designer_->findChild<QTableWidget*>("ve")->item(4, 1)->text(), QString("4"));

    // Dragging an item in the list reorders the statements.
    QVERIFY(list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    // QTRY waits because the model may take the reorder only after the event loop runs.
    QTRY_COMPARE(designer_->Model.Items().back(), std::string("BOX(1,1,5,5,1)"));
    QCOMPARE(ListTexts(), (QStringList{"BOX(2,2,9,9,4)", "BOX(3,3,7,7,3)", "BOX(1,1,5,5,1)"}));

    auto* orientation = designer_->findChild<QPushButton*>("hpsp");
    QCOMPARE(orientation->text(), QString("切换竖屏"));
    // Switching orientation swaps the screen's sides, 320 x 240 to 240 x 320. The picture and the
    // canvas's minimum size at 1x follow, and the button's caption flips.
    orientation->click();
    QCOMPARE(orientation->text(), QString("切换横屏"));
    QCOMPARE(g_->Rom.ScreenWidth, 240);
    QCOMPARE(designer_->Model.Picture().Height(), 320);
    QCOMPARE(Canvas()->minimumSize(), QSize(240, 320));
  }

  void theFocusDecidesWhichEditorWrites() {
    using Focus = Designer::EditorFocus;
    ImportFromConsole("BOX(10,10,60,40,1);");
    designer_->Model.Choose(0);
    f_->Area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f_->Area));
    auto* field = designer_->findChild<QLineEdit*>("cmdedit");
    auto* table = designer_->findChild<QTableWidget*>("ve");
    // The order visits every change of focus between the three editors in both directions, and
    // each step checks the state the model records.
    const struct {
      QWidget* focused;
      Focus state;
    } steps[] = {{field, Focus::StatementField},  {table, Focus::ParameterEditor}, {Canvas(), Focus::Idle},
                 {table, Focus::ParameterEditor}, {field, Focus::StatementField},  {Canvas(), Focus::Idle}};
    for (const auto& step : steps) {
      step.focused->setFocus();
      // Focus changes reach the window through the event loop, so QTRY waits for them before the
      // state is read.
      QTRY_VERIFY(step.focused->hasFocus());
      QCOMPARE(designer_->Model.FocusState(), step.state);
    }
  }

  void backButtonAsksWhileTheDesignIsDirty() {
    // The back button walks the navigation back.
    Bench().Navigate("prjini");
    ImportFromConsole("BOX(10,10,60,40,1);");
    designer_->Model.Choose(0);
    // With answer_ false the question gets no, and navigation stays on "editcmd".
    Bench().Nav.GoBack();
    QCOMPARE(Front(), QString("editcmd"));
    QCOMPARE(shown_.value(0), QString("是否放弃已经编辑的页面语句？(使用结束设计，可将设计语句存入串口命令发送区)"));
    answer_ = true;
    Bench().Nav.GoBack();
    QCOMPARE(Front(), QString("prjini"));
  }

  void colourPickerShowsThePaletteAndCancelsEachShowing() {
    std::array<SurfaceColour, 64> palette{};
    ColourPicker picker(palette);
    // The colour is set after the picker is built, yet the swatch shows it, so the picker reads
    // the palette when it is shown.
    palette[5] = {0, 200, 100};
    picker.show();
    QPushButton* swatch = picker.findChild<QPushButton*>("bg5");
    // (40, 16) is a point inside the swatch's coloured area.
    QCOMPARE(swatch->grab().toImage().pixelColor(40, 16), QColor(0, 200, 100));
    swatch->click();
    QVERIFY(picker.Choice().Ok());
    QCOMPARE(picker.Choice().Value(), 5);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    // Showing the picker again clears the earlier choice; closing it without a click rejects it.
    picker.show();
    QVERIFY2(!picker.Choice().Ok(), "an earlier choice does not carry over");
    picker.close();
    QVERIFY(!picker.Choice().Ok());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
  }

  void characterAndPagePickerCodes() {
    std::vector<std::string> captions;
    // 128 page captions, numbered from 1, each followed by the GBK word for page.
    for (int n = 1; n <= 128; ++n) captions.push_back(std::to_string(n) + ":" + Gbk("页"));
    CharacterPagePicker picker([&] { return captions; });
    auto choose = [&](const std::function<void()>& click) {
      picker.show();
      click();
      // Returns -1 when the picker ends without a choice, so Cancel is a distinct value.
      return picker.Choice().Ok() ? picker.Choice().Value() : -1;
    };
    QCOMPARE(choose([&] { picker.findChild<QPushButton*>("asc32")->click(); }), 32);
    QCOMPARE(choose([&] { picker.findChild<QPushButton*>("asc126")->click(); }), 126);
    QCOMPARE(choose([&] { picker.findChild<QPushButton*>("Button1")->click(); }), 1);
    QCOMPARE(choose([&] { picker.findChild<QPushButton*>("Button2")->click(); }), 2);
    // Button3's code is 13, not 3.
    QCOMPARE(choose([&] { picker.findChild<QPushButton*>("Button3")->click(); }), 13);
    auto* pages = picker.findChild<QListWidget*>("psel");
    auto clickPage = [&](int row) {
      emit pages->itemClicked(pages->item(row));
    };
    // Page rows map to codes from 129: row 0 gives 129, and row 127 gives 129 + 127 = 256.
    QCOMPARE(choose([&] { clickPage(0); }), 129);
    QCOMPARE(choose([&] { clickPage(127); }), 256);
    // Captions are shown converted from GBK.
    QCOMPARE(pages->item(2)->text(), QString("3:页"));
    QCOMPARE(choose([&] { picker.reject(); }), -1);
  }

  // The designer's picture picker offers the picture window's pictures under
  // their current numbers: after a drag and after a picture was added.
  void thePicturePickerFollowsThePictureWindow() {
    const std::filesystem::path pic = g_->PicFolder();
    QVERIFY(SaveFileReplacing(pic / "a.jpg", SolidJpeg(20, 20, {220, 0, 0})).Ok());
    QVERIFY(SaveFileReplacing(pic / "b.jpg", SolidJpeg(20, 20, {0, 220, 0})).Ok());
    auto* pictures = f_->Add<PictureWindow>("pic", PictureLibraryKind::Project);
    Bench().Navigate("pic");
    QTRY_VERIFY_WITH_TIMEOUT(!pictures->Loading(), 10000);
    // After the move b.jpg is picture 1, so the first tile offered should be green, not red.
    pictures->MoveTile(0, 1);  // b.jpg is picture 1 now
    // Opens the picker as the parameter row does; notes what it offers and
    // clicks picture `choose`.
    struct Offer {
      int tiles = 0;
      QColor first;
    };
    auto open = [&](int choose) {
      Offer offer;
      // A zero-delay timer fires inside RunPicker's modal loop, once the picker is the active
      // modal widget. A failed QVERIFY here only returns from this lambda.
      QTimer::singleShot(0, this, [&] {
        auto* picker = qobject_cast<PicturePicker*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        offer.tiles = picker->Tiles()->count();
        const QImage tile = picker->Tiles()->item(0)->icon().pixmap(160, 160).toImage();
        offer.first = tile.pixelColor(tile.width() / 2, tile.height() / 2);
        // Tiles are numbered from 1 and rows from 0, hence choose - 1.
        emit picker->Tiles()->itemClicked(picker->Tiles()->item(choose - 1));
      });
      const std::optional<int32_t> value = designer_->RunPicker("pic");
      return std::make_pair(offer, value);
    };
    auto [offer, value] = open(2);
    QCOMPARE(offer.tiles, 2);
    QVERIFY(offer.first.green() > 150 && offer.first.red() < 80);
    QCOMPARE(value, std::optional<int32_t>(2));

    QVERIFY(SaveFileReplacing(ToPath(dir_->filePath("c.jpg")), SolidJpeg(20, 20, {0, 0, 220})).Ok());
    // c.jpg is imported from outside the picture folder and becomes picture 3; the picker must
    // offer it without being rebuilt.
    pictures->ImportFiles({dir_->filePath("c.jpg")});
    QTRY_VERIFY_WITH_TIMEOUT(!pictures->Loading(), 10000);
    std::tie(offer, value) = open(3);
    QCOMPARE(offer.tiles, 3);
    QCOMPARE(value, std::optional<int32_t>(3));
  }

  // The library is built on an empty folder. Files are added while the picker is shown, and hiding
  // and showing it again reloads the tiles.
  void picturePickerRefreshesAnEmptyLibrary() {
    const std::filesystem::path folder = ToPath(dir_->filePath("pics"));
    std::filesystem::create_directories(folder);
    PictureLibrary library(PictureLibraryKind::Project, folder, ToPath(dir_->path()));
    PicturePicker picker(library);
    picker.show();
    QCOMPARE(picker.Tiles()->count(), 0);  // an empty folder shows no tiles
    QVERIFY(SaveFileReplacing(folder / "1.jpg", SolidJpeg(40, 30, {200, 0, 0})).Ok());
    QVERIFY(SaveFileReplacing(folder / "2.jpg", SolidJpeg(30, 40, {0, 0, 200})).Ok());
    picker.hide();
    picker.show();
    QCOMPARE(picker.Tiles()->count(), 2);
    QCOMPARE(picker.Tiles()->item(1)->text(), QString("2"));
    // Drawn at the screen's resolution (sharp on a high-DPI screen).
    const QImage tile = picker.Tiles()->item(0)->icon().pixmap(160, 160).toImage();
    // The tile's pixel width is 160 times the device pixel ratio.
    QCOMPARE(tile.width(), qRound(160 * picker.Tiles()->devicePixelRatioF()));
    const QColor centre = tile.pixelColor(tile.width() / 2, tile.height() / 2);
    QVERIFY(centre.red() > 150 && centre.green() < 80);
    // Tile row 1 is picture 2, so the choice is 2.
    emit picker.Tiles()->itemClicked(picker.Tiles()->item(1));
    QVERIFY(picker.Choice().Ok());
    QCOMPARE(picker.Choice().Value(), 2);
  }
};

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each one. The moc include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(DesignerWindowTest)
#include "designer_window_test.moc"
