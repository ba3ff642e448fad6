/*
 * Checks a collection of small widgets, a flow layout, a tool tip filter and a proxy style, by
 * setting properties and comparing what they report. Signal spies show that a real change is
 * announced once and a repeated value is not. initTestCase runs first and prepares what is shared:
 * a temporary folder with a file and a subfolder, and settings redirected into it. Beyond that the
 * tests build their own objects. Those that need real geometry or a click show the widget first
 * and wait until it is exposed.
 */
#include "ctkCheckableHeaderView.h"
#include "ctkCheckableModelHelper.h"
#include "ctkDirectoryButton.h"
#include "ctkExpandableWidget.h"
#include "ctkFittedTextBrowser.h"
#include "ctkFlowLayout.h"
#include "ctkFontButton.h"
#include "ctkMatrixWidget.h"
#include "ctkMenuComboBox.h"
#include "ctkPathLineEdit.h"
#include "ctkProxyStyle.h"
#include "ctkToolTipTrapper.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTreeView>
#include <QScrollArea>
#include <QPushButton>
#include <QSettings>
#include <QCompleter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

class ctkMiscWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void pathLineEditValidity_data();
  void pathLineEditValidity();
  void pathLineEditHistory();
  void directoryButton();
  void flowLayoutReplace();
  void flowLayoutWraps();
  void expandableWidget();
  void expandableWidgetKeepsItsHeightInAShortPanel();
  void fittedTextBrowser();
  void fittedTextBrowserHeightFollowsImagesAndFont();
  void matrixWidget();
  void matrixWidgetCellEditable();
  void menuComboBox();
  void checkableHeaderView();
  void fontButton();
  void toolTipTrapper();
  void proxyStyle();

private:
  // Removed from disk with the test object, and with it the sample file, the subfolder and the
  // settings written during the run.
  QTemporaryDir Dir;
};

void ctkMiscWidgetsTest::initTestCase()
{
  // A failure in initTestCase keeps QtTest from running the test functions, so they can take the
  // folder for granted.
  QVERIFY(Dir.isValid());
  QFile file(Dir.filePath("volume.nrrd"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("NRRD0004\n");
  file.close();
  QDir(Dir.path()).mkdir("folder");
  // QSettings() without arguments builds its storage location from these two names, so they must
  // be set before the history test creates one.
  QCoreApplication::setOrganizationName("ctkWidgetsTests");
  QCoreApplication::setApplicationName("MiscTest");
  // Makes a plain QSettings() use INI files, whose user path is then moved into the temporary
  // folder. Without this the history test would write to the settings of whoever runs it.
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
}

// The filters travel as plain int, which needs no metatype registration; the test turns them back
// into flags.
void ctkMiscWidgetsTest::pathLineEditValidity_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("filters");
  QTest::addColumn<QStringList>("nameFilters");
  QTest::addColumn<bool>("valid");

  const int files = ctkPathLineEdit::Files;
  const int dirs = ctkPathLineEdit::Dirs;
  QTest::newRow("existing file") << "volume.nrrd" << files << QStringList() << true;
  // The filter has the form used by file dialogs, a title with patterns in parentheses. The
  // patterns must be taken out of it for the file to match.
  QTest::newRow("file by name filter") << "volume.nrrd" << files << QStringList("Volumes (*.nrrd *.nii)") << true;
  QTest::newRow("file not matching") << "volume.nrrd" << files << QStringList("*.nii") << false;
  QTest::newRow("folder refused for files") << "folder" << files << QStringList() << false;
  QTest::newRow("folder for dirs") << "folder" << dirs << QStringList() << true;
  QTest::newRow("missing file") << "missing.nrrd" << files << QStringList() << false;
  // Same situation as the row above, a file that does not exist, but Writable makes it acceptable
  // as a place to save to.
  QTest::newRow("new file to write") << "new.nrrd" << (files | int(ctkPathLineEdit::Writable)) << QStringList() << true;
  QTest::newRow("empty") << "" << files << QStringList() << false;
}

void ctkMiscWidgetsTest::pathLineEditValidity()
{
  QFETCH(QString, path);
  QFETCH(int, filters);
  QFETCH(QStringList, nameFilters);
  QFETCH(bool, valid);
  ctkPathLineEdit edit("Input", nameFilters, ctkPathLineEdit::Filters(filters));
  QSignalSpy changed(&edit, SIGNAL(currentPathChanged(QString)));
  // An empty name is kept empty, because filePath("") would return the folder itself and the row
  // would test something else.
  const QString full = path.isEmpty() ? QString() : Dir.filePath(path);
  edit.setCurrentPath(full);
  QCOMPARE(edit.currentPath(), full);
  QCOMPARE(edit.isValidPath(), valid);
  // A new edit starts with an empty path, so setting an empty one is no change and gives no
  // signal. The others give one signal whether or not the path is valid: validity is reported, not
  // enforced.
  QCOMPARE(changed.count(), full.isEmpty() ? 0 : 1);
  QCOMPARE(edit.label(), QString("Input"));
}

void ctkMiscWidgetsTest::pathLineEditHistory()
{
  // Starts from an empty history, so the counts below do not depend on earlier contents of this
  // key.
  QSettings().remove("PythonEditor");
  ctkPathLineEdit edit;
  edit.setSettingKey("PythonEditor");
  // The third step adds a path that is already stored. It must not appear twice, so two entries
  // remain, with /a first.
  for (const QString& path : QStringList({ "/a", "/b", "/a" }))
  {
    edit.setCurrentPath(path);
    edit.addCurrentPathToHistory();
  }
  QCOMPARE(QSettings().value("PythonEditor").toStringList(), QStringList({ "/a", "/b" }));
  QCOMPARE(edit.comboBox()->count(), 2);
  QCOMPARE(edit.currentPath(), QString("/a"));
  // A second edit with the same key reads the stored list, which shows that the history passes
  // through the settings and not through the first widget.
  ctkPathLineEdit other;
  other.setSettingKey("PythonEditor");
  QCOMPARE(other.comboBox()->itemText(1), QString("/b"));
  other.setShowBrowseButton(false);
  QVERIFY(!other.showBrowseButton());
}

void ctkMiscWidgetsTest::directoryButton()
{
  ctkDirectoryButton button;
  QSignalSpy spy(&button, SIGNAL(directoryChanged(QString)));
  button.setDirectory(Dir.path());
  QCOMPARE(button.directory(), QDir::cleanPath(Dir.path()));
  QCOMPARE(spy.count(), 1);
  // The trailing slash is cleaned away before comparing, so this is no change and the count stays
  // at 1.
  button.setDirectory(Dir.path() + "/");
  QCOMPARE(spy.count(), 1); // same folder
  // Without a text of its own the button shows the directory with native separators; setText then
  // takes the place of the path.
  QCOMPARE(button.pushButton()->text(), QDir::toNativeSeparators(QDir::cleanPath(Dir.path())));
  button.setText("Choose...");
  QCOMPARE(button.pushButton()->text(), QString("Choose..."));
  button.setCaption("Select output ...");
  QCOMPARE(button.caption(), QString("Select output ..."));
}

void ctkMiscWidgetsTest::flowLayoutReplace()
{
  QWidget widget;
  QHBoxLayout* box = new QHBoxLayout(&widget);
  // Four different margins, so that a lost or swapped side would show after the replacement.
  box->setContentsMargins(1, 2, 3, 4);
  QPushButton* a = new QPushButton("a");
  QPushButton* b = new QPushButton("b");
  box->addWidget(a);
  box->addStretch();
  box->addWidget(b);
  // A QWidget takes a new layout only once its old one is gone, so box must not be used after this
  // call. The buttons are moved over in order and remain children of the widget.
  ctkFlowLayout* flow = ctkFlowLayout::replaceLayout(&widget);
  QVERIFY(flow);
  QCOMPARE(widget.layout(), static_cast<QLayout*>(flow));
  QCOMPARE(flow->count(), 2); // the stretch is dropped
  QCOMPARE(flow->itemAt(0)->widget(), static_cast<QWidget*>(a));
  QCOMPARE(flow->itemAt(1)->widget(), static_cast<QWidget*>(b));
  int left, top, right, bottom;
  flow->getContentsMargins(&left, &top, &right, &bottom);
  QCOMPARE(QList<int>({ left, top, right, bottom }), QList<int>({ 1, 2, 3, 4 }));
  QCOMPARE(a->parentWidget(), &widget);
}

void ctkMiscWidgetsTest::flowLayoutWraps()
{
  QWidget widget;
  ctkFlowLayout* flow = new ctkFlowLayout(&widget);
  // With no margins or spacing the sizes below are plain multiples of the 50 by 20 labels.
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setHorizontalSpacing(0);
  flow->setVerticalSpacing(0);
  for (int i = 0; i < 4; ++i)
  {
    QLabel* label = new QLabel;
    label->setFixedSize(50, 20);
    flow->addWidget(label);
  }
  QVERIFY(flow->hasHeightForWidth());
  // Width 200 holds all four labels in one line, 20 high. Width 100 holds two a line, so two lines
  // and 40. Width 60 holds one, so four lines and 80.
  QCOMPARE(flow->heightForWidth(200), 20);
  QCOMPARE(flow->heightForWidth(100), 40);
  QCOMPARE(flow->heightForWidth(60), 80);
  QCOMPARE(flow->sizeHint(), QSize(200, 20));
  flow->setGeometry(QRect(0, 0, 100, 40));
  // At width 100 the third label no longer fits the first line and starts the second, at x 0 and y
  // 20.
  QCOMPARE(flow->itemAt(2)->geometry().topLeft(), QPoint(0, 20));
  // Preferring to grow across its lines, it asks for one item a line.
  flow->setPreferredExpandingDirections(Qt::Vertical);
  QCOMPARE(flow->sizeHint(), QSize(50, 80));
  // The preferred direction changes the size hint alone; the height for a given width is still
  // found by filling lines.
  QCOMPARE(flow->heightForWidth(100), 40);
}

void ctkMiscWidgetsTest::expandableWidget()
{
  ctkExpandableWidget frame;
  QVBoxLayout* layout = new QVBoxLayout(&frame);
  layout->addWidget(new QLabel("tree"));
  frame.setOrientations(Qt::Vertical);
  frame.setSizeGripInside(false);
  // With the grip outside the contents, the bottom margin must leave room for it. Resizing is
  // vertical only, so the right side needs none.
  QVERIFY(frame.contentsMargins().bottom() >= frame.sizeGrip()->height());
  QCOMPARE(frame.contentsMargins().right(), 0);
  // Taken after the grip and orientation are set, since the margins they bring count in the hint.
  const QSize before = frame.sizeHint();
  frame.setSizeHintByUser(QSize(before.width() + 100, 300));
  QCOMPARE(frame.sizeHint().height(), 300);
  QCOMPARE(frame.sizeHint().width(), before.width()); // not resizable horizontally
  // Drops the size chosen by the user and goes back to the hint that follows from the contents.
  frame.updateSizeHint();
  QCOMPARE(frame.sizeHint(), before);
}

void ctkMiscWidgetsTest::expandableWidgetKeepsItsHeightInAShortPanel()
{
  // A module panel in a scroll area: more contents than room. The frame
  // with its tree keeps its height (the panel scrolls) instead of being
  // squeezed to its header.
  QScrollArea area;
  // The area fits the panel to its own size but not below the panel's minimum. That minimum is
  // what protects the frame here, as the 900 pixel label alone exceeds the 400 pixel area.
  area.setWidgetResizable(true);
  QWidget* panel = new QWidget;
  QVBoxLayout* panelLayout = new QVBoxLayout(panel);
  ctkExpandableWidget* frame = new ctkExpandableWidget;
  frame->setOrientations(Qt::Vertical);
  QVBoxLayout* frameLayout = new QVBoxLayout(frame);
  QTreeView* tree = new QTreeView;
  frameLayout->addWidget(tree);
  panelLayout->addWidget(frame);
  QLabel* tall = new QLabel("other sections");
  tall->setMinimumHeight(900);
  panelLayout->addWidget(tall);
  area.setWidget(panel);
  area.resize(300, 400);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  QCoreApplication::processEvents();
  QVERIFY2(frame->height() >= frame->sizeHint().height(), qPrintable(QString::number(frame->height())));
  QVERIFY(tree->height() > 150);
  // The user can still make it smaller than its contents, and larger.
  frame->setSizeHintByUser(QSize(frame->width(), 60));
  // A changed hint reaches the parent layout through a posted event, so the real height is up to
  // date only after events are processed.
  QCoreApplication::processEvents();
  QCOMPARE(frame->height(), 60);
  // 5 is too low to be usable: the hint stops at the height of the size grip, so the user can
  // still get hold of it.
  frame->setSizeHintByUser(QSize(frame->width(), 5));
  QCOMPARE(frame->sizeHint().height(), frame->sizeGrip()->height());
  frame->setSizeHintByUser(QSize(frame->width(), 500));
  QCoreApplication::processEvents();
  QCOMPARE(frame->height(), 500);
}

void ctkMiscWidgetsTest::fittedTextBrowser()
{
  ctkFittedTextBrowser browser;
  browser.resize(200, 50);
  browser.setText("one line");
  const int oneLine = browser.heightForWidth(200);
  browser.setText("many words that will not fit in one line of a narrow browser at all, really not");
  QVERIFY(browser.heightForWidth(200) > oneLine);
  // Compares two widths for the same text: the narrower one wraps into more lines and must be
  // higher.
  QVERIFY(browser.heightForWidth(100) > browser.heightForWidth(400));

  browser.setCollapsible(true);
  browser.setShowDetailsText("Show details.");
  // The text up to the line break is the summary; the rest is left out while collapsed and
  // replaced by the "show" text.
  browser.setCollapsibleText("Summary\nThe long details.");
  QVERIFY(browser.collapsed());
  QVERIFY(browser.toPlainText().contains("Show details."));
  QVERIFY(!browser.toPlainText().contains("The long details."));
  // Stands for a click on the show or hide link: the browser treats this special source as a
  // command to flip its state and does not load a page.
  browser.setSource(QUrl("ctk-fitted-text-browser:toggle"));
  QVERIFY(!browser.collapsed());
  QVERIFY(browser.toPlainText().contains("The long details."));
  QVERIFY(browser.toPlainText().contains(browser.hideDetailsText()));
}

void ctkMiscWidgetsTest::fittedTextBrowserHeightFollowsImagesAndFont()
{
  // An image the browser finds through its search paths counts in the
  // height, as it is drawn.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The image is 300 high, so a height above 300 can only come from laying it out at full size;
  // the one line of text is far too low.
  QImage tall(10, 300, QImage::Format_RGB32);
  tall.fill(Qt::red);
  QVERIFY(tall.save(dir.filePath("tall.png")));
  ctkFittedTextBrowser browser;
  browser.setSearchPaths({ dir.path() });
  browser.setHtml("<p>before</p><img src=\"tall.png\">");
  QVERIFY2(browser.heightForWidth(200) > 300, qPrintable(QString::number(browser.heightForWidth(200))));

  // So does an image the document was given as a resource.
  browser.clear();
  // The resource is found by its URL, which must equal the image source in the HTML. It is added
  // after clear() and before the HTML is set, so it is there when the text is laid out.
  browser.document()->addResource(QTextDocument::ImageResource, QUrl("module://logo.png"), QVariant(tall));
  browser.setHtml("<p>before</p><img src=\"module://logo.png\">");
  QVERIFY2(browser.heightForWidth(200) > 300, qPrintable(QString::number(browser.heightForWidth(200))));

  // A larger font makes the same text higher.
  browser.setHtml("<p>some words</p>");
  // Measured before the font changes; the width and text stay the same, so the font size alone
  // explains a larger result.
  const int small = browser.heightForWidth(200);
  QFont font = browser.font();
  font.setPointSizeF(font.pointSizeF() * 3);
  browser.setFont(font);
  QVERIFY2(browser.heightForWidth(200) > small, qPrintable(QString::number(browser.heightForWidth(200))));
}

void ctkMiscWidgetsTest::matrixWidget()
{
  ctkMatrixWidget matrix;
  QCOMPARE(matrix.rowCount(), 4);
  QCOMPARE(matrix.columnCount(), 4);
  // A new matrix is a 4 by 4 identity: 1 on the diagonal, 0 elsewhere.
  QCOMPARE(matrix.value(2, 2), 1.);
  QCOMPARE(matrix.value(2, 1), 0.);
  QSignalSpy spy(&matrix, SIGNAL(matrixChanged()));
  matrix.setRange(-10., 10.);
  // 25 is clamped to the upper limit of 10. Setting 10 afterwards equals the stored value, so no
  // second signal follows.
  matrix.setValue(0, 3, 25.);
  QCOMPARE(matrix.value(0, 3), 10.);
  QCOMPARE(spy.count(), 1);
  matrix.setValue(0, 3, 10.);
  QCOMPARE(spy.count(), 1);
  QVector<double> values = matrix.values();
  QCOMPARE(values.size(), 16);
  // Values are listed row by row: row 0, column 3 is at 0 * 4 + 3 = 3.
  QCOMPARE(values[3], 10.);
  // Must come before the call that warns. It also makes the test fail if the warning does not
  // appear.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setValues: 3 values"));
  matrix.setValues({ 1., 2., 3. });
  matrix.identity();
  QCOMPARE(matrix.value(0, 3), 0.);
  // One signal from the clamped value and one from identity(), so the list of wrong length changed
  // nothing and announced nothing.
  QCOMPARE(spy.count(), 2);
  matrix.setRowCount(3);
  matrix.setColumnCount(5);
  // 3 rows by 5 columns give 15 values; the cells of the added column start at 0.
  QCOMPARE(matrix.values().size(), 15);
  QCOMPARE(matrix.value(2, 4), 0.);
  // A value typed in a cell is clamped and rounded.
  matrix.setDecimals(1);
  // Writing the edit role of the item takes the same way as typing. With one decimal, 3.14159
  // becomes 3.1.
  matrix.tableWidget()->item(1, 1)->setData(Qt::EditRole, 3.14159);
  QCOMPARE(matrix.value(1, 1), 3.1);
}

void ctkMiscWidgetsTest::matrixWidgetCellEditable()
{
  ctkMatrixWidget matrix(2, 2);
  QVERIFY(matrix.isCellEditable(0, 1));
  matrix.setCellEditable(0, 1, false);
  QVERIFY(!matrix.isCellEditable(0, 1));
  // The setting reaches the flags of the table item, so the table itself refuses to open an editor
  // there.
  QVERIFY(!(matrix.tableWidget()->item(0, 1)->flags() & Qt::ItemIsEditable));
  // Turning off the whole matrix overrides the cells without erasing their own settings: once it
  // is on again, (0, 0) is editable and (0, 1) is still locked.
  matrix.setEditable(false);
  QVERIFY(!matrix.isCellEditable(0, 0));
  matrix.setEditable(true);
  QVERIFY(matrix.isCellEditable(0, 0));
  QVERIFY(!matrix.isCellEditable(0, 1));
}

void ctkMiscWidgetsTest::menuComboBox()
{
  QMenu menu;
  QAction* volumes = menu.addAction("Volumes");
  QMenu* sub = menu.addMenu("Segmentation");
  QAction* editor = sub->addAction("Segment &Editor");
  ctkMenuComboBox combo;
  combo.setDefaultText("Search modules");
  combo.setMenu(&menu);
  QCOMPARE(combo.menu(), &menu);
  // Entries of submenus are listed flat beside the top ones. The submenu's own title is left out,
  // and the mnemonic mark is removed from "Segment &Editor".
  QCOMPARE(combo.searchableTitles(), QStringList({ "Volumes", "Segment Editor" }));
  QSignalSpy spy(&combo, SIGNAL(actionChanged(QAction*)));
  // The action sits in a submenu, yet the combo box reports it and shows its title in place of the
  // default text.
  editor->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(qvariant_cast<QAction*>(spy.at(0).at(0)), editor);
  QCOMPARE(combo.menuComboInternal()->property("defaultText").toString(), QString("Segment Editor"));
  combo.clearActiveAction();
  QCOMPARE(combo.menuComboInternal()->property("defaultText").toString(), QString("Search modules"));
  QSignalSpy triggered(volumes, SIGNAL(triggered(bool)));
  // Finds the entry by its title and triggers the real action, which the spy on that action
  // confirms; an unknown title gives false.
  QVERIFY(combo.triggerEntry("Volumes"));
  QCOMPARE(triggered.count(), 1);
  QVERIFY(!combo.triggerEntry("Unknown"));
  sub->addAction("Segmentations");
  QVERIFY(combo.searchableTitles().contains("Segmentations"));

  // A menu filled entry by entry is listed for the search once, when the
  // search next needs it; while the search field is shown, at once.
  QAbstractItemModel* searchList = combo.searchCompleter()->model();
  QSignalSpy listed(searchList, SIGNAL(modelReset()));
  for (const char* title : { "Models", "Markups", "Transforms" })
  {
    menu.addAction(title);
  }
  sub->addAction("Segment Statistics");
  // This count has to be read before searchCompleter() is called again, because that call is what
  // brings the list up to date.
  QCOMPARE(listed.count(), 0);
  QCOMPARE(combo.searchCompleter()->model(), searchList);
  QCOMPARE(listed.count(), 1);
  // Volumes, Segment Editor, Segmentations, the three added in the loop and Segment Statistics
  // make 7. One reset covers the four latest additions.
  QCOMPARE(searchList->rowCount(), 7);
  QVERIFY(combo.searchableTitles().contains("Segment Statistics"));
  menu.addAction("Colors");
  // Asking for the titles also refreshes a stale list, so the count of resets goes to 2. The same
  // call two lines earlier found the list current and caused none.
  QCOMPARE(combo.searchableTitles().size(), 8);
  QCOMPARE(listed.count(), 2);
  // The search field now stays visible, so the next entry is listed without anyone asking for it.
  combo.setEditableBehavior(ctkMenuComboBox::Editable);
  menu.addAction("Tables");
  QCOMPARE(listed.count(), 3);
  QCOMPARE(searchList->rowCount(), 9);
  combo.setEditableBehavior(ctkMenuComboBox::EditableOnPopup);
  combo.setSearchIconVisible(false);
  QVERIFY(!combo.isSearchIconVisible());
  combo.setMinimumContentsLength(20);
  QCOMPARE(combo.minimumContentsLength(), 20);
}

void ctkMiscWidgetsTest::checkableHeaderView()
{
  QStandardItemModel model(3, 2);
  for (int r = 0; r < 3; ++r)
  {
    QStandardItem* item = new QStandardItem(QString("file %1").arg(r));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    model.setItem(r, 0, item);
  }
  // A check state in the header data is what makes a section checkable. Column 1 has none and is
  // reported as not checkable.
  model.setHeaderData(0, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
  model.setHeaderData(0, Qt::Horizontal, "File");
  QTableView table;
  table.setModel(&model);
  ctkCheckableHeaderView* header = new ctkCheckableHeaderView(Qt::Horizontal, &table);
  // One level deep: a click on the header reaches the top items of the model. Set before the
  // click, which depends on it.
  header->checkableModelHelper()->setPropagateDepth(1);
  table.setHorizontalHeader(header);
  QCOMPARE(header->model(), static_cast<QAbstractItemModel*>(&model));
  QVERIFY(header->isCheckable(0));
  QVERIFY(!header->isCheckable(1));
  table.resize(300, 200);
  table.show();
  QVERIFY(QTest::qWaitForWindowExposed(&table));
  // The rectangle of the check box follows from the section's place on screen, so the table is
  // shown first. It is given in viewport coordinates, hence the click goes to the viewport and not
  // to the header.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, header->checkBoxRect(0).center());
  QCOMPARE(header->checkState(0), Qt::Checked);
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(model.item(r, 0)->checkState(), Qt::Checked);
  }
  // Now the other way, from items to header: with two of three items checked the header shows the
  // partial state.
  model.item(1, 0)->setCheckState(Qt::Unchecked);
  QCOMPARE(header->checkState(0), Qt::PartiallyChecked);
}

void ctkMiscWidgetsTest::fontButton()
{
  ctkFontButton button;
  QFont font("Sans Serif", 13);
  font.setBold(true);
  QSignalSpy spy(&button, SIGNAL(currentFontChanged(QFont)));
  button.setCurrentFont(font);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(button.currentFont(), font);
  // The letters are placeholders: fff for the family, sss for the size, biu for the style. A style
  // that is off becomes a dash, so bold alone gives "b--" and a 13 point Sans Serif reads "Sans
  // Serif-13-b--".
  button.setFontTextFormat("fff-sss-biu");
  QCOMPARE(button.text(), QString("%1-13-b--").arg(font.family()));
  button.setCurrentFont(font);
  QCOMPARE(spy.count(), 1);
}

void ctkMiscWidgetsTest::toolTipTrapper()
{
  QPushButton button("b");
  button.setToolTip("plain tip");
  // One event object serves both cases, trapped and wrapped.
  QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
  {
    // Traps tool tips from the moment it is created, and acts on the whole application, so the
    // inner scope limits how long it does.
    ctkToolTipTrapper trapper;
    QVERIFY(trapper.toolTipsTrapped());
    // The application's filter swallows the tool tip event.
    QVERIFY(QApplication::sendEvent(&button, &event));
    trapper.setToolTipsTrapped(false);
    trapper.setToolTipsWordWrapped(true);
    // The event now passes, but the trapper first puts the button's tip in paragraph tags. That
    // makes it rich text, which Qt breaks into lines.
    QApplication::sendEvent(&button, &event);
    QCOMPARE(button.toolTip(), QString("<p>plain tip</p>"));
  }
}

void ctkMiscWidgetsTest::proxyStyle()
{
  // Built without a base style, so it has to find one itself before it can answer the metric
  // below.
  ctkProxyStyle style;
  QVERIFY(style.pixelMetric(QStyle::PM_IndicatorWidth) > 0);
  QVERIFY(style.baseStyle());
  // A proxy that was its own base would forward calls to itself without end.
  QVERIFY(style.baseStyle() != &style);
}

int runMiscWidgetsTest(int argc, char** argv)
{
  ctkMiscWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkMiscWidgetsTest.moc"
