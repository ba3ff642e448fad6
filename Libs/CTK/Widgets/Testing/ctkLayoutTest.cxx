/*
 * Feeds small XML layout descriptions to a layout factory and checks the widgets, visibility and
 * bookkeeping that result. The layout tests build a plain viewport, a manager on it and a view
 * factory whose counters record what the manager asked for; that factory is registered before
 * setLayout, because the views come from it. Views are labels looked up by object name, so the
 * names in the XML double as search keys. Views live on from one layout to the next, while
 * splitters and tabs are deleted with the layout they belong to.
 */
#include "ctkLayoutFactory.h"
#include "ctkLayoutViewFactory.h"

#include <QDomDocument>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace
{
/// Makes a label per "view" element, named by its "name" attribute.
class LabelViewFactory : public ctkLayoutViewFactory
{
public:
  explicit LabelViewFactory(QWidget* viewport)
    : Viewport(viewport)
  {
  }
  // Parent given to the labels at creation, so a label that is not moved elsewhere dies with this
  // widget.
  QWidget* Viewport;
  int Created = 0;
  int Begins = 0;
  int Ends = 0;
  // Object names in the order in which setupView ran, so comparing the whole list checks both the
  // set of views and their order.
  QStringList SetUp;

  // An element without a "kind" attribute yields an empty string, which differs from "other", so
  // it is accepted as soon as the base class accepts it.
  bool isElementSupported(QDomElement element) override
  {
    return ctkLayoutViewFactory::isElementSupported(element) && element.attribute("kind") != "other";
  }
  void beginSetupLayout() override
  {
    ctkLayoutViewFactory::beginSetupLayout();
    ++Begins;
  }
  void endSetupLayout() override { ++Ends; }
  void setupView(QDomElement element, QWidget* view) override
  {
    ctkLayoutViewFactory::setupView(element, view);
    SetUp << view->objectName();
  }
  // Created grows here and not in setupView, so a view taken from the cache leaves it unchanged.
  // The tests rely on this to tell reuse from a rebuild.
  QWidget* createViewFromXML(QDomElement element) override
  {
    ++Created;
    QLabel* label = new QLabel(element.attribute("name"), Viewport);
    label->setObjectName(element.attribute("name"));
    return label;
  }
  // Counts labels, not calls: an element named Compare with count 3 adds 3 to Created and gives
  // Compare0, Compare1 and Compare2. A missing or non-numeric count converts to 0 and gives an
  // empty list.
  QList<QWidget*> createViewsFromXML(QDomElement element) override
  {
    QList<QWidget*> views;
    for (int i = 0; i < element.attribute("count").toInt(); ++i)
    {
      ++Created;
      QLabel* label = new QLabel(Viewport);
      label->setObjectName(element.attribute("name") + QString::number(i));
      views << label;
    }
    return views;
  }
};

/// Gives secondary viewports as plain widgets and records their use.
class ViewportLayoutFactory : public ctkLayoutFactory
{
public:
  using ctkLayoutFactory::ctkLayoutFactory;
  QStringList UsageChanges;
  QList<QWidget*> Made;

protected:
  // The widget gets no parent, so whoever uses this factory must delete what is in Made.
  QWidget* createViewport(const QDomElement&, const QString& name) override
  {
    QWidget* widget = new QWidget;
    widget->setObjectName(name);
    Made << widget;
    return widget;
  }
  // Asks for the state at the moment of the call and stores it as a suffix: "Second+" when the
  // viewport came into use, "Second-" when it dropped out.
  void onViewportUsageChanged(const QString& name) override
  {
    UsageChanges << name + (isViewportUsedInLayout(name) ? "+" : "-");
  }
};

// A parse error is printed and the document is still returned, so a typing mistake in a test's XML
// shows up as this warning followed by a failed check in the caller.
QDomDocument document(const QString& xml)
{
  QDomDocument doc;
  QString error;
  if (!doc.setContent(xml, &error))
  {
    qWarning() << "bad test layout:" << error;
  }
  return doc;
}
} // namespace

// The class is declared in a source file, so its moc output has to be included at the end of that
// same file. QtTest finds the private slots through it and runs them in the order declared.
class ctkLayoutTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void boxLayoutAndReuse();
  void splitterAndTabs();
  // QtTest calls this slot first to fill the table, then runs the slot of the same name without
  // "_data" once per row.
  void splitterKeepsTheLayoutsProportions_data();
  void splitterKeepsTheLayoutsProportions();
  void gridPlacement();
  void multipleViews();
  void unsupportedElements();
  void secondaryViewports();
  void factoryOwnership();
};

void ctkLayoutTest::boxLayoutAndReuse()
{
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  // Registering a factory that has no parent makes the manager its parent. Declared after the
  // manager, this stack object is destroyed first and leaves the manager's children; declared
  // before it, the manager would delete an object that lives on the stack.
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  QCOMPARE(manager.registeredViewFactories(), QList<ctkLayoutViewFactory*>({ &factory }));
  manager.setLayout(document("<layout type='horizontal'>"
                             "<item><view name='Red'/></item><item><view name='Green'/></item></layout>"));
  QCOMPARE(factory.Created, 2);
  // Begin and end frame the layout as a whole: two views, yet one call of each.
  QCOMPARE(factory.Begins, 1);
  QCOMPARE(factory.Ends, 1);
  QCOMPARE(factory.SetUp, QStringList({ "Red", "Green" }));
  QBoxLayout* box = qobject_cast<QBoxLayout*>(viewport.layout());
  QVERIFY(box);
  QCOMPARE(box->direction(), QBoxLayout::LeftToRight);
  QCOMPARE(box->count(), 2);
  // Guarded pointers turn null if a view is deleted, so the later checks can tell a hidden view
  // from a destroyed one.
  QPointer<QWidget> red = viewport.findChild<QWidget*>("Red");
  QPointer<QWidget> green = viewport.findChild<QWidget*>("Green");
  viewport.show();
  // isVisible() is true only when all ancestors are shown too, so the viewport has to be on screen
  // before visibility says anything about the layout.
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));
  QVERIFY(red->isVisible());

  // Same description: nothing is rebuilt.
  manager.setLayout(manager.layout());
  QCOMPARE(factory.Begins, 1);

  // A new layout with one of the views: it is reused, the other is hidden.
  manager.setLayout(document("<layout type='vertical'><item><view name='Red'/></item></layout>"));
  // Still 2: Red came from the cache. Building it again would give 3.
  QCOMPARE(factory.Created, 2);
  QVERIFY(red && green);
  QVERIFY(red->isVisible());
  QVERIFY(!green->isVisible());
  QCOMPARE(manager.viewsInLayout(), QList<QWidget*>({ red.data() }));
  QCOMPARE(qobject_cast<QBoxLayout*>(viewport.layout())->direction(), QBoxLayout::TopToBottom);

  manager.clearLayout();
  QVERIFY(!red->isVisible());
  QVERIFY(red); // views outlive the layout
  // No description is passed in here, so clearLayout took the views out but left the manager
  // knowing its layout.
  manager.refresh();
  QVERIFY(red->isVisible());
}

void ctkLayoutTest::splitterAndTabs()
{
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  // Expected tree: a splitter holding label A and a tab widget, whose first page is label B itself
  // and whose second page is a container around label C. A nested layout needs a widget of its own
  // to serve as a page, a single view does not.
  manager.setLayout(document("<layout type='horizontal' split='true'>"
                             "<item splitSize='300'><view name='A'/></item>"
                             "<item><layout type='tab'>"
                             "<item name='First'><view name='B'/></item>"
                             "<item name='Second'><layout type='vertical'><item><view name='C'/></item></layout></item>"
                             "</layout></item></layout>"));
  QSplitter* splitter = viewport.findChild<QSplitter*>();
  QVERIFY(splitter);
  QCOMPARE(splitter->count(), 2);
  QCOMPARE(splitter->widget(0)->objectName(), QString("A"));
  QTabWidget* tabs = qobject_cast<QTabWidget*>(splitter->widget(1));
  QVERIFY(tabs);
  QCOMPARE(tabs->count(), 2);
  QCOMPARE(tabs->tabText(0), QString("First"));
  QCOMPARE(tabs->tabText(1), QString("Second"));
  QCOMPARE(tabs->widget(0)->objectName(), QString("B"));
  QPointer<QWidget> c = viewport.findChild<QWidget*>("C");
  QVERIFY(tabs->widget(1)->isAncestorOf(c));
  // Only the current page is shown; the others show once chosen.
  QVERIFY(tabs->widget(0)->isVisibleTo(tabs));
  // The viewport is never shown in this test, so isVisible() would be false throughout.
  // isVisibleTo(tabs) asks instead whether the page would show if the tab widget did.
  QVERIFY(!tabs->widget(1)->isVisibleTo(tabs));
  tabs->setCurrentIndex(1);
  QVERIFY(tabs->widget(1)->isVisibleTo(tabs));
  QVERIFY(!tabs->widget(0)->isVisibleTo(tabs));

  // Switching layouts deletes the containers and keeps the views.
  QPointer<QSplitter> oldSplitter = splitter;
  // C sits two levels below the splitter, and Qt deletes children with their parent. It must
  // therefore be moved out before the old containers go, which the null splitter and the living C
  // confirm together.
  manager.setLayout(document("<layout><item><view name='C'/></item></layout>"));
  QVERIFY(!oldSplitter);
  QVERIFY(c);
  QCOMPARE(c->parentWidget(), &viewport);
  QCOMPARE(factory.Created, 3);
}

// "sizes" holds the item attributes of the top and bottom rows, parted by a bar; "topShare" is the
// fraction of the height expected for the top row.
void ctkLayoutTest::splitterKeepsTheLayoutsProportions_data()
{
  QTest::addColumn<QString>("sizes");
  QTest::addColumn<double>("topShare");
  // A top view that grows less readily than the bottom ones (a 3D view over
  // slice views): it still gets its share.
  QTest::newRow("equal sizes") << "splitSize='500'|splitSize='500'" << 0.5;
  QTest::newRow("no sizes") << "|" << 0.5;
  // 300 / (300 + 600) = 1/3: the sizes act as proportions, not as pixels.
  QTest::newRow("one third") << "splitSize='300'|splitSize='600'" << 1.0 / 3.0;
}

void ctkLayoutTest::splitterKeepsTheLayoutsProportions()
{
  QFETCH(QString, sizes);
  QFETCH(double, topShare);
  // split() keeps empty parts, so "|" becomes two empty strings and both items end up without a
  // splitSize.
  const QStringList attributes = sizes.split('|');
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  manager.setLayout(document(QString("<layout type='vertical' split='true'>"
                                     "<item %1><view name='Top'/></item>"
                                     "<item %2><layout type='horizontal' split='true'>"
                                     "<item><view name='Left'/></item><item><view name='Right'/></item>"
                                     "</layout></item></layout>")
                               .arg(attributes.value(0), attributes.value(1))));
  QWidget* top = viewport.findChild<QWidget*>("Top");
  QWidget* left = viewport.findChild<QWidget*>("Left");
  QVERIFY(top && left);
  // The policies differ on purpose: the share has to follow the description, however readily each
  // view would grow by itself.
  top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  viewport.resize(300, 200);
  viewport.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));
  // Grows in steps, as a main window does while it opens.
  for (const QSize& size : { QSize(500, 400), QSize(900, 700), QSize(1200, 900) })
  {
    viewport.resize(size);
    QCoreApplication::processEvents();
  }
  // A view in a split layout is a direct child of its splitter, which gives the outer splitter
  // without searching among the two that exist.
  QSplitter* rows = qobject_cast<QSplitter*>(top->parentWidget());
  QVERIFY(rows);
  // The handle belongs to neither row, so it is taken off before dividing. With rows 900 high and
  // a handle of 5, a third is about 298 of 895 pixels, and the tolerance of 0.02 allows some 18
  // pixels either way.
  const double share = double(top->height()) / (rows->height() - rows->handleWidth());
  QVERIFY2(qAbs(share - topShare) < 0.02, qPrintable(QString::number(share)));
  // The two views of the bottom row share it equally.
  QWidget* right = viewport.findChild<QWidget*>("Right");
  QVERIFY(qAbs(left->width() - right->width()) <= 2);
  // Once the user drags a handle, the layout leaves the sizes alone.
  rows->setSizes({ 100, rows->height() - 100 });
  // setSizes() does not emit splitterMoved, so the signal is sent by hand to stand for a drag.
  // Index 1 is the handle between the first and second widget.
  emit rows->splitterMoved(100, 1);
  viewport.resize(1200, 1000);
  QCoreApplication::processEvents();
  // After the move the top row holds about a tenth of the height. Had the layout applied its
  // proportions again on the resize, it would be back at a third or a half.
  QVERIFY(top->height() < 0.25 * rows->height());
}

void ctkLayoutTest::gridPlacement()
{
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  // The first item gives no row span and is expected to get 1. Cell (1, 0) stays empty, so Corner
  // must be placed by its attributes and not in the next free cell.
  manager.setLayout(document("<layout type='grid'>"
                             "<item row='0' column='0' colspan='2'><view name='Top'/></item>"
                             "<item row='1' column='1'><view name='Corner'/></item></layout>"));
  QGridLayout* grid = qobject_cast<QGridLayout*>(viewport.layout());
  QVERIFY(grid);
  int row, column, rowSpan, columnSpan;
  grid->getItemPosition(grid->indexOf(viewport.findChild<QWidget*>("Top")), &row, &column, &rowSpan, &columnSpan);
  QCOMPARE(QList<int>({ row, column, rowSpan, columnSpan }), QList<int>({ 0, 0, 1, 2 }));
  grid->getItemPosition(grid->indexOf(viewport.findChild<QWidget*>("Corner")), &row, &column, &rowSpan, &columnSpan);
  QCOMPARE(QList<int>({ row, column }), QList<int>({ 1, 1 }));
}

void ctkLayoutTest::multipleViews()
{
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  // The "multiple" attribute sends the element to createViewsFromXML, and the three labels become
  // three entries of the box although the XML has one item.
  manager.setLayout(
    document("<layout type='vertical'><item multiple='true'><view name='Compare' count='3'/></item></layout>"));
  QCOMPARE(viewport.layout()->count(), 3);
  QCOMPARE(manager.viewsInLayout().size(), 3);
  QCOMPARE(factory.SetUp, QStringList({ "Compare0", "Compare1", "Compare2" }));
  // Cached: the same element gives the same views again.
  manager.refresh();
  QCOMPARE(factory.Created, 3);
}

void ctkLayoutTest::unsupportedElements()
{
  QWidget viewport;
  ctkLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  // A is refused for its kind and the picture element for its tag, each without leaving an empty
  // place: of three items one remains in the box.
  manager.setLayout(document("<layout><item><view name='A' kind='other'/></item><item><picture/></item>"
                             "<item><view name='B'/></item></layout>"));
  QCOMPARE(viewport.layout()->count(), 1);
  QCOMPARE(manager.viewFactories(document("<view kind='other'/>").documentElement()).size(), 0);
  manager.unregisterViewFactory(&factory);
  QVERIFY(manager.registeredViewFactories().isEmpty());
}

void ctkLayoutTest::secondaryViewports()
{
  QWidget viewport;
  ViewportLayoutFactory manager(&viewport);
  LabelViewFactory factory(&viewport);
  manager.registerViewFactory(&factory);
  // "main" stands for the viewport the manager was built on, so one widget is requested from
  // createViewport, not two.
  manager.setLayout(document("<viewports>"
                             "<viewport name='main'><layout><item><view name='Main'/></item></layout></viewport>"
                             "<viewport name='Second'><layout><item><view name='Far'/></item></layout></viewport>"
                             "</viewports>"));
  QCOMPARE(manager.Made.size(), 1);
  QWidget* second = manager.viewport("Second");
  QVERIFY(second);
  // Far was moved under the second viewport, a separate window, so findChild on the first one
  // would miss it. The view factory knows its views wherever they are.
  QWidget* far = nullptr;
  for (QWidget* view : factory.registeredViews())
  {
    if (view->objectName() == "Far")
    {
      far = view;
    }
  }
  QVERIFY(far);
  QVERIFY(second->isAncestorOf(far));
  QVERIFY(viewport.isAncestorOf(viewport.findChild<QWidget*>("Main")));
  QVERIFY(manager.isViewportUsedInLayout("Second"));
  // The empty name asks about the main viewport.
  QVERIFY(manager.isViewportUsedInLayout(""));
  QVERIFY(manager.UsageChanges.contains("Second+"));
  // A description without a "viewports" element uses the main viewport alone. Second falls out of
  // use but keeps its name and widget, ready for a later layout.
  manager.setLayout(document("<layout><item><view name='Main'/></item></layout>"));
  QVERIFY(!manager.isViewportUsedInLayout("Second"));
  QVERIFY(manager.UsageChanges.contains("Second-"));
  QCOMPARE(manager.viewportNames(), QStringList("Second"));
  // These widgets have no parent, so the test frees them itself.
  qDeleteAll(manager.Made);
}

void ctkLayoutTest::factoryOwnership()
{
  QWidget viewport;
  QObject owner;
  auto* kept = new LabelViewFactory(&viewport);
  auto* owned = new LabelViewFactory(&viewport);
  // The parent has to be set before registering, since that is when the manager decides whether to
  // adopt the factory.
  owned->setParent(&owner);
  QPointer<ctkLayoutViewFactory> keptPointer(kept);
  {
    // The inner scope ends the manager's life while the viewport and the owner still exist, so
    // what it deletes can be checked afterwards.
    ctkLayoutFactory manager(&viewport);
    // a factory without a parent is kept by the layout factory, one with a parent stays its parent's
    manager.registerViewFactory(kept);
    manager.registerViewFactory(owned);
    QCOMPARE(kept->parent(), static_cast<QObject*>(&manager));
    QCOMPARE(owned->parent(), &owner);
    QCOMPARE(manager.registeredViewFactories(), QList<ctkLayoutViewFactory*>({ kept, owned }));
  }
  QVERIFY(!keptPointer);
  // The second factory outlives the manager and is deleted by its owner at the end of the test.
  QCOMPARE(owned->parent(), &owner);
}

// Returns the result of qExec, which is 0 when all tests pass, so a caller can use it as an exit
// code.
int runLayoutTest(int argc, char** argv)
{
  ctkLayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkLayoutTest.moc"
