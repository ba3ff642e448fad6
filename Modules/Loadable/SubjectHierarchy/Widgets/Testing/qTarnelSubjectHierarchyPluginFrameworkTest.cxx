// Tests of the plug-in framework the subject hierarchy views stand on: the
// handler's registry, confidence queries and owner choice, the default
// plug-in, action positions, menu assembly and the parent-hidden icon.

#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyNodeClassPlugin.h"
#include "qTarnelSubjectHierarchyPluginLogic.h"
#include "qTarnelTerminologyMetadata.h"
#include "qSubjectHierarchyTestSupport.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTest>

namespace
{
// Checks the plug-in handler and the plug-in base classes against small fake plug-ins with known
// names, confidences and icons. The handler is one shared instance, so tests that need it empty
// call cleanup() first, while the others build a qSubjectHierarchyScene, whose plug-in "Fake" and
// items they then query. Expected errors are declared with ignoreMessage() before the call that
// logs them, and a declared message that does not arrive fails the test. QTest calls the slots of
// the tester class, and runPluginFrameworkTest() hands their result to main().
QAction* actionAt(QObject* parent, const QString& text, double section, bool withPosition = true)
{
  QAction* action = new QAction(text, parent);
  action->setObjectName(text);
  if (withPosition)
  {
    action->setProperty("section", section);
  }
  return action;
}

/// Owns models with one icon and volumes with another, above other plug-ins.
class qModelsAndVolumesPlugin : public qTarnelSubjectHierarchyNodeClassPlugin
{
public:
  qModelsAndVolumesPlugin(const QIcon& modelIcon, const QIcon& volumeIcon)
    : qTarnelSubjectHierarchyNodeClassPlugin("ModelsAndVolumes", "Model or volume")
  {
    // No confidence is given here, so nodeClassPlugin() expects the default of 0.5 for models
    // beside the explicit 0.7 for volumes.
    this->addNodeClass("vtkKSDLModelNode", modelIcon);
    this->addNodeClass("vtkKSDLVolumeNode", volumeIcon, 0.7);
  }
  using qTarnelSubjectHierarchyNodeClassPlugin::setVisibilityIconsOf;
};

/// A plug-in "Eyes" of one visibility icon.
class qEyesPlugin : public qTarnelSubjectHierarchyAbstractPlugin
{
public:
  explicit qEyesPlugin(const QIcon& eye)
    : Eye(eye)
  {
    // Written to the member directly, because setName() logs an error and leaves the name as it
    // is. The name is what setVisibilityIconsOf() refers to.
    this->m_Name = "Eyes";
  }
  // Gives the same icon for every visibility value. A copied QIcon keeps its cacheKey(), which is
  // how the test recognizes it.
  QIcon visibilityIcon(int) override { return this->Eye; }
  QIcon Eye;
};

// Each call makes a separate icon with its own cacheKey(), so tests can tell which icon came back
// without comparing pixels.
QIcon filledIcon(const QColor& color)
{
  QPixmap pixmap(8, 8);
  pixmap.fill(color);
  return QIcon(pixmap);
}
} // namespace

// QTest runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name without the ending. As the class is declared in
// a .cxx file, its moc output has to be included at the end.
class qTarnelSubjectHierarchyPluginFrameworkTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void registry();
  void confidenceQueries_data();
  void confidenceQueries();
  void ownerChoice();
  void ownerChoiceWaitsForImport();
  void currentItems();
  void autoDeleteSetting();
  void basePluginDefaults();
  void nodeClassPlugin();
  void colorMapForms();
  void defaultPlugin();
  void defaultPluginChildrenVisibility();
  void actionPosition();
  void buildMenuFromActions_data();
  void buildMenuFromActions();
  void parentHiddenEffect();
  void terminologyMetadata();
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::registry()
{
  // Drops the plug-ins left by earlier tests, without which the checks for an empty registry below
  // would depend on the test order.
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance(), handler);
  QVERIFY(handler->defaultPlugin());
  QCOMPARE(handler->defaultPlugin()->name(), QString("Default"));
  QVERIFY(handler->registeredPlugins().isEmpty());
  QVERIFY(!handler->lastPluginRegistrationTime.isValid());

  // Plug-ins meant to be accepted are made with new and left to the handler. Those meant to be
  // refused live on the stack, as the handler must not keep a pointer to them.
  auto* first = new qFakeSubjectHierarchyPlugin("First", QStringList());
  QVERIFY(handler->registerPlugin(first));
  const QDateTime registered = handler->lastPluginRegistrationTime;
  QVERIFY(registered.isValid());
  QCOMPARE(registered.timeSpec(), Qt::UTC);
  // The same name again is refused (the caller keeps the plug-in).
  qFakeSubjectHierarchyPlugin duplicate("First", QStringList());
  QVERIFY(!handler->registerPlugin(&duplicate));
  // A refused plug-in leaves the registration time alone, so code comparing times sees a change
  // only when the registry has changed.
  QCOMPARE(handler->lastPluginRegistrationTime, registered);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid plugin to register"));
  QVERIFY(!handler->registerPlugin(nullptr));
  qFakeSubjectHierarchyPlugin unnamed("", QStringList());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Empty plugin name"));
  // One call logs two errors here, and each ignoreMessage() takes up a single message, so both
  // have to be declared.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: SubjectHierarchy plugin cannot be registered with empty name"));
  QVERIFY(!handler->registerPlugin(&unnamed));

  auto* second = new qFakeSubjectHierarchyPlugin("Second", QStringList());
  QVERIFY(handler->registerPlugin(second));
  // The default plug-in is kept apart from the registered ones: allPlugins() adds it at the end,
  // after the others in registration order.
  QCOMPARE(handler->registeredPlugins(), (QList<qTarnelSubjectHierarchyAbstractPlugin*>() << first << second));
  QCOMPARE(handler->allPlugins(),
    (QList<qTarnelSubjectHierarchyAbstractPlugin*>() << first << second << handler->defaultPlugin()));
  QCOMPARE(handler->pluginByName("Second"), second);
  QCOMPARE(handler->pluginByName("Default"), handler->defaultPlugin());
  QVERIFY(!handler->pluginByName(""));
  // Names are case sensitive: "second" does not find "Second", and the failed search is logged as
  // a warning.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*: Plugin named 'second' cannot be found"));
  QVERIFY(!handler->pluginByName("second"));
  qTarnelSubjectHierarchyPluginHandler::cleanup();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::confidenceQueries_data()
{
  // A row lists the confidences of P0, P1 and P2 in registration order, then the names the query
  // has to return.
  QTest::addColumn<QList<double>>("confidences");
  QTest::addColumn<QStringList>("chosen");
  // A confidence of 0 or below does not make a candidate, so the result is empty rather than a tie
  // of P0 and P1 at 0.
  QTest::newRow("none confident") << (QList<double>() << 0.0 << 0.0 << -1.0) << QStringList();
  QTest::newRow("the highest") << (QList<double>() << 0.2 << 0.9 << 0.5) << (QStringList() << "P1");
  // P1 with 0.7 displaces P0 with 0.5, then P2 equals the highest value and joins behind P1.
  QTest::newRow("ties in registration order") << (QList<double>() << 0.5 << 0.7 << 0.7)
                                              << (QStringList() << "P1"
                                                                << "P2");
  QTest::newRow("a later higher one replaces the ties")
    << (QList<double>() << 0.5 << 0.5 << 0.6) << (QStringList() << "P2");
}

void qTarnelSubjectHierarchyPluginFrameworkTester::confidenceQueries()
{
  QFETCH(QList<double>, confidences);
  QFETCH(QStringList, chosen);
  qSubjectHierarchyScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The fixture's own plug-in is asked too. At 0 it stays out of the result, which then depends on
  // the row alone.
  fixture.Plugin->ReparentConfidence = 0.0;
  for (int i = 0; i < confidences.size(); ++i)
  {
    auto* plugin = new qFakeSubjectHierarchyPlugin(QString("P%1").arg(i), QStringList());
    plugin->ReparentConfidence = confidences[i];
    QVERIFY(handler->registerPlugin(plugin));
  }
  QStringList names;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin :
    handler->pluginsForReparentingItemInSubjectHierarchy(fixture.Text, fixture.Folder))
  {
    names << plugin->name();
  }
  QCOMPARE(names, chosen);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::ownerChoice()
{
  qSubjectHierarchyScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Unclaimed items are owned by the default plug-in.
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(fixture.Folder), std::string("Default"));
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(fixture.Volume), std::string("Fake"));
  QCOMPARE(handler->getOwnerPluginForSubjectHierarchyItem(fixture.Volume), fixture.Plugin);
  QCOMPARE(handler->getOwnerPluginForSubjectHierarchyItem(fixture.Folder), handler->defaultPlugin());
  // The scene item has no owner, and the answer is null, not the default plug-in, so callers have
  // to check the pointer.
  QVERIFY(!handler->getOwnerPluginForSubjectHierarchyItem(fixture.Node->GetSceneItemID()));

  // Two plug-ins equally confident: the user chooses; a failed choice takes the first.
  auto* rival = new qFakeSubjectHierarchyPlugin("Rival", QStringList() << "vtkKSDLTextNode");
  QVERIFY(handler->registerPlugin(rival));
  QString askedText;
  QStringList askedNames;
  QString answer = "Rival";
  // Answers in place of the dialog, which would block the run. It captures the locals by
  // reference, so changing answer below changes the next choice.
  handler->setPluginChooser([&](const QString& text, const QStringList& names) {
    askedText = text;
    askedNames = names;
    return answer;
  });
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Notes");
  // Creating the item sets off the owner search at once, so the chooser has already been called
  // when the next line runs. Fake and Rival both claim text nodes with equal confidence.
  const vtkIdType textItem = fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), text);
  QCOMPARE(askedNames, QStringList() << "Fake"
                                     << "Rival");
  QVERIFY(askedText.contains("'Notes'"));
  QVERIFY(askedText.contains("(type Text)"));
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(textItem), std::string("Rival"));
  // An empty answer matches no candidate, so the first in the list, Fake, becomes the owner and
  // the failure is logged.
  answer.clear();
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(".*: Plugin selection failed! Returning first available plugin"));
  QCOMPARE(handler->findAndSetOwnerPluginForSubjectHierarchyItem(textItem), fixture.Plugin);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(textItem), std::string("Fake"));
  // An owner search asked for by the node.
  answer = "Rival";
  fixture.Node->RequestOwnerPluginSearch(textItem);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(textItem), std::string("Rival"));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Empty candidate plugin list! Returning default plugin."));
  QCOMPARE(handler->selectPluginFromDialog("text", QList<qTarnelSubjectHierarchyAbstractPlugin*>()),
    handler->defaultPlugin());
  // The chooser refers to locals of this test, so it has to be removed before they go out of
  // scope; the handler can outlive them.
  handler->setPluginChooser(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::ownerChoiceWaitsForImport()
{
  qSubjectHierarchyScene fixture;
  // Fake would claim a text node, as ownerChoice() shows. During an import the owner given with
  // the item must stand, even though no plug-in named "Saved" is registered here.
  fixture.Scene->StartState(vtkKSDL::ImportState);
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Imported");
  const vtkIdType item = fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), text, "Saved");
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(item), std::string("Saved"));
  fixture.Scene->EndState(vtkKSDL::ImportState);
  // The end of the import does not start a new search for an item that already has an owner.
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(item), std::string("Saved"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::currentItems()
{
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  QCOMPARE(handler->currentItem(), vtkIdType(0));
  handler->setCurrentItem(7);
  QCOMPARE(handler->currentItem(), vtkIdType(7));
  handler->setCurrentItems(QList<vtkIdType>() << 3 << 4);
  // With several current items there is no single one, so currentItem() gives 0, the same as for
  // none. Code that handles a selection has to use currentItems().
  QCOMPARE(handler->currentItem(), vtkIdType(0));
  QCOMPARE(handler->currentItems(), QList<vtkIdType>() << 3 << 4);
  vtkNew<vtkIdList> list;
  // The list starts with an entry of its own to show that currentItems() appends: 1 followed by 3
  // and 4 makes three ids, with 4 at index 2.
  list->InsertNextId(1);
  handler->currentItems(list);
  QCOMPARE(list->GetNumberOfIds(), vtkIdType(3));
  QCOMPARE(list->GetId(2), vtkIdType(4));
  QVERIFY(!handler->currentTreeView());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::autoDeleteSetting()
{
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  // Removed before the handler is made, so that a stored value cannot hide the default, which is
  // off.
  QSettings().remove("SubjectHierarchy/AutoDeleteSubjectHierarchyChildren");
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  QVERIFY(!handler->autoDeleteSubjectHierarchyChildren());
  handler->setAutoDeleteSubjectHierarchyChildren(true);
  QVERIFY(handler->autoDeleteSubjectHierarchyChildren());
  // Read through a separate QSettings object to show that the setter stores the value and does not
  // just keep it in the handler.
  QVERIFY(QSettings().value("SubjectHierarchy/AutoDeleteSubjectHierarchyChildren").toBool());
  handler->setAutoDeleteSubjectHierarchyChildren(false);
  QVERIFY(!handler->property("autoDeleteSubjectHierarchyChildren").toBool());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::nodeClassPlugin()
{
  qSubjectHierarchyScene fixture;
  const QIcon modelIcon = filledIcon(Qt::red), volumeIcon = filledIcon(Qt::blue);
  // This plug-in is not registered. The test calls it directly, so it takes no part in choosing
  // the owners of the fixture's items.
  qModelsAndVolumesPlugin plugin(modelIcon, volumeIcon);
  QCOMPARE(plugin.name(), QString("ModelsAndVolumes"));
  QCOMPARE(plugin.roleForPlugin(), QString("Model or volume"));
  // Nodes of its classes (subclasses too) are added and owned with their
  // class's confidence; others are left to other plug-ins.
  QCOMPARE(plugin.canAddNodeToSubjectHierarchy(fixture.ModelNode), 0.5);
  QCOMPARE(plugin.canAddNodeToSubjectHierarchy(fixture.VolumeNode), 0.7);
  QCOMPARE(plugin.canAddNodeToSubjectHierarchy(fixture.TextNode), 0.0);
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(fixture.Model), 0.5);
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(fixture.Volume), 0.7);
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(fixture.Text), 0.0);
  // A folder has no data node whose class could match, so its confidence is 0 and no error is
  // logged for it.
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(fixture.Folder), 0.0);
  QCOMPARE(plugin.icon(fixture.Model).cacheKey(), modelIcon.cacheKey());
  QCOMPARE(plugin.icon(fixture.Volume).cacheKey(), volumeIcon.cacheKey());
  QVERIFY(plugin.icon(fixture.Text).isNull());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid input item"));
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID), 0.0);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Input node is NULL"));
  QCOMPARE(plugin.canAddNodeToSubjectHierarchy(nullptr), 0.0);

  // The eye: the default plug-in's unless another's or none is chosen.
  const QIcon visible = filledIcon(Qt::white), hidden = filledIcon(Qt::black);
  // The arguments are the icons for visibility 1, 0 and 2, in that order. The plug-in under test
  // shows them because no other source has been chosen yet.
  qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->setDefaultVisibilityIcons(visible, hidden,
    visible);
  QCOMPARE(plugin.visibilityIcon(1).cacheKey(), visible.cacheKey());
  QCOMPARE(plugin.visibilityIcon(0).cacheKey(), hidden.cacheKey());
  const QIcon eye = filledIcon(Qt::green);
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(new qEyesPlugin(eye)));
  plugin.setVisibilityIconsOf("Eyes");
  QCOMPARE(plugin.visibilityIcon(1).cacheKey(), eye.cacheKey());
  // Setting an unknown name is accepted. The plug-in is looked up when an icon is asked for, which
  // is why the warning is expected from visibilityIcon() below.
  plugin.setVisibilityIconsOf("NotRegistered");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*'NotRegistered' cannot be found"));
  QVERIFY(plugin.visibilityIcon(1).isNull());
  // A null name means no eye at all, which differs from the initial state, where the default
  // plug-in's icons are used.
  plugin.setVisibilityIconsOf(QString());
  QVERIFY(plugin.visibilityIcon(1).isNull());
}

void qTarnelSubjectHierarchyPluginFrameworkTester::basePluginDefaults()
{
  qSubjectHierarchyScene fixture;
  // The base class can be instantiated despite its name: its virtual methods have neutral bodies,
  // and a plug-in overrides just what it needs.
  qTarnelSubjectHierarchyAbstractPlugin base;
  QCOMPARE(base.roleForPlugin(), QString("N/A"));
  QCOMPARE(base.canOwnSubjectHierarchyItem(fixture.Volume), 0.0);
  QVERIFY(base.icon(fixture.Volume).isNull());
  QVERIFY(base.visibilityIcon(1).isNull());
  QVERIFY(base.visibilityIconWithParentHidden(1).isNull());
  QCOMPARE(base.displayedItemName(fixture.Volume), QString("Volume"));
  // The tooltip falls back to the tag name of the data node, so the folder, which has no node,
  // gets an empty one.
  QCOMPARE(base.tooltip(fixture.Volume), QString(fixture.VolumeNode->GetNodeTagName()));
  QCOMPARE(base.tooltip(fixture.Folder), QString());
  // Alpha 0 marks "no colour". Comparing with opaque black would not match, so callers have to
  // look at the alpha too.
  QCOMPARE(base.getDisplayColor(fixture.Volume), QColor(0, 0, 0, 0));
  QVERIFY(base.itemContextMenuActions().isEmpty());
  base.setDisplayVisibility(fixture.Folder, 0);
  QCOMPARE(base.getDisplayVisibility(fixture.Folder), 0);
  QVERIFY(base.reparentItemInsideSubjectHierarchy(fixture.Text, fixture.Folder));
  QCOMPARE(fixture.Node->GetItemParent(fixture.Text), fixture.Folder);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Cannot set plugin name by method, only in constructor"));
  fixture.Plugin->setName("Changed");
  QCOMPARE(fixture.Plugin->name(), QString("Fake"));
  QVERIFY(fixture.Plugin->isThisPluginOwnerOfItem(fixture.Volume));
  QVERIFY(!fixture.Plugin->isThisPluginOwnerOfItem(fixture.Folder));
  // Adding a node: the new item is owned by the adding plug-in, under the scene item for 0.
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Added");
  // At 0 Fake would win no owner search. Adding a node through the plug-in itself still succeeds,
  // as it does not depend on that confidence.
  fixture.Plugin->OwnConfidence = 0.0;
  QVERIFY(fixture.Plugin->addNodeToSubjectHierarchy(text, 0));
  const vtkIdType added = fixture.Node->GetItemByDataNode(text);
  QCOMPARE(fixture.Node->GetItemParent(added), fixture.Node->GetSceneItemID());

  // Without a subject hierarchy: neutral values and a message.
  qTarnelSubjectHierarchyPluginHandler::instance()->setKSDLScene(nullptr);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Failed to access subject hierarchy node"));
  QCOMPARE(base.displayedItemName(fixture.Volume), QString());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Failed to access subject hierarchy node"));
  QVERIFY(!base.reparentItemInsideSubjectHierarchy(fixture.Text, fixture.Study));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::colorMapForms()
{
  qSubjectHierarchyScene fixture;
  fixture.Plugin->Colors[fixture.Model] = QColor(Qt::red);
  fixture.Plugin->GiveMetadata = true;
  fixture.Plugin->MetadataName = "Liver";
  QMap<int, QVariant> map;
  // A stale entry, to show that the map is emptied before it is filled. Two entries remain
  // afterwards, and the two keys checked below account for both.
  map[1] = 5;
  QCOMPARE(fixture.Plugin->getDisplayColor(fixture.Model, map), QColor(Qt::red));
  QCOMPARE(map.size(), 2);
  QCOMPARE(map.value(Qt::UserRole + 9).toString(), QString("Liver"));
  QCOMPARE(map.value(Qt::UserRole + 11).toBool(), true);

  QMap<int, QVariant> metadata;
  // Only two keys are given. The Has... flags record which keys were present, so HasName stays
  // false while the entry and the colour are set.
  metadata[Qt::UserRole + 7] = "entry";
  metadata[Qt::UserRole + 12] = "#ff0000";
  fixture.Plugin->setDisplayColor(fixture.Model, QColor(Qt::blue), metadata);
  QCOMPARE(fixture.Plugin->Colors.value(fixture.Model), QColor(Qt::blue));
  QVERIFY(fixture.Plugin->LastMetadata.HasTerminologyEntry);
  QCOMPARE(fixture.Plugin->LastMetadata.TerminologyEntry, QString("entry"));
  QVERIFY(fixture.Plugin->LastMetadata.HasColor);
  // The colour in the metadata (red) and the colour to display (blue) are separate values, and
  // neither overwrites the other.
  QCOMPARE(fixture.Plugin->LastMetadata.Color, QColor(Qt::red));
  QVERIFY(!fixture.Plugin->LastMetadata.HasName);
  // Text that is no colour still counts as given: HasColor stays true and the colour is invalid,
  // so a reader has to check both.
  metadata[Qt::UserRole + 12] = "no colour";
  fixture.Plugin->setDisplayColor(fixture.Model, QColor(Qt::blue), metadata);
  QVERIFY(fixture.Plugin->LastMetadata.HasColor);
  QVERIFY(!fixture.Plugin->LastMetadata.Color.isValid());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::defaultPlugin()
{
  qSubjectHierarchyScene fixture;
  qTarnelSubjectHierarchyDefaultPlugin* plugin = qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin();
  QCOMPARE(plugin->roleForPlugin(), QString("Unknown"));
  // The default plug-in claims nothing. It gets items by being the fallback when no other plug-in
  // claims them, so it does not compete in confidence.
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(fixture.Folder), 0.0);
  QVERIFY(!plugin->icon(fixture.Folder).isNull());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Input item is invalid"));
  QVERIFY(plugin->icon(0).isNull());
  QVERIFY(plugin->helpText().contains("Rename item"));
  QVERIFY(plugin->visibilityContextMenuActions().isEmpty());
  // Values outside 0 to 2 give a null icon, on both sides of the range.
  QVERIFY(plugin->visibilityIcon(3).isNull());
  QVERIFY(plugin->visibilityIcon(-1).isNull());

  QPixmap visible(16, 16);
  visible.fill(Qt::green);
  QPixmap hidden(16, 16);
  hidden.fill(Qt::black);
  plugin->setDefaultVisibilityIcons(QIcon(visible), QIcon(hidden), QIcon());
  QVERIFY(!plugin->visibilityIcon(1).isNull());
  QVERIFY(plugin->visibilityIcon(2).isNull());
  const QIcon parentHidden = plugin->visibilityIconWithParentHidden(1);
  QVERIFY(!parentHidden.isNull());
  // The same cacheKey() twice shows that the faded variant is kept after the first request and not
  // drawn again for each one.
  QCOMPARE(plugin->visibilityIconWithParentHidden(1).cacheKey(), parentHidden.cacheKey());
  QVERIFY(plugin->visibilityIconWithParentHidden(3).isNull());
  // New icons: the variants are made anew.
  plugin->setDefaultVisibilityIcons(QIcon(hidden), QIcon(visible), QIcon());
  QVERIFY(plugin->visibilityIconWithParentHidden(1).cacheKey() != parentHidden.cacheKey());

  // The children actions follow whether the item has children.
  plugin->showVisibilityContextMenuActionsForItem(fixture.Text);
  QVERIFY(!plugin->showAllChildrenAction()->isVisible());
  plugin->showVisibilityContextMenuActionsForItem(fixture.Folder);
  QVERIFY(plugin->showAllChildrenAction()->isVisible());
  QVERIFY(plugin->hideAllChildrenAction()->isVisible());

  // Toggling the current item through its owner.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Two current items make currentItem() return 0, so the toggle has nothing to act on and logs an
  // error.
  handler->setCurrentItems(QList<vtkIdType>() << fixture.Folder << fixture.Text);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Invalid current item"));
  plugin->toggleVisibility();
  handler->setCurrentItem(fixture.Folder);
  // Starts from 2 to show the whole path: 2 goes to 0 at the first toggle, and 0 goes to 1 at the
  // second.
  fixture.Node->SetItemDisplayVisibility(fixture.Folder, 2);
  plugin->toggleVisibility();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 0);
  plugin->toggleVisibility();
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Folder), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::defaultPluginChildrenVisibility()
{
  qSubjectHierarchyScene fixture;
  qTarnelSubjectHierarchyDefaultPlugin* plugin = qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin();
  // The third descendant of the patient (the volume) has no owner.
  fixture.Node->SetItemOwnerPluginName(fixture.Volume, "");
  // hideAllChildren() takes no argument and works on the handler's current item, so this has to be
  // set first.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(fixture.Patient);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*is not owned by any plugin"));
  // The one unowned volume causes two errors. The pattern above is loose, while this one also
  // requires the item's name.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Subject hierarchy item .* \\(named Volume\\) is not owned by any plugin"));
  plugin->hideAllChildren();
  // The missing owner ends the walk and nothing is rolled back: the study, reached earlier, stays
  // hidden and the model keeps 1. The patient keeps 1 as well, because the action is for its
  // descendants.
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Study), 0);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Model), 1);
  QCOMPARE(fixture.Node->GetItemDisplayVisibility(fixture.Patient), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::actionPosition()
{
  QAction action("a", nullptr);
  // The position is one number: section plus weight / 100. Here -100 + 5 / 100 gives -99.95, so
  // sorting by it orders by section first and by weight within the section.
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(&action, qTarnelSubjectHierarchyAbstractPlugin::SectionNode,
    5);
  QCOMPARE(action.property("section").toDouble(), -99.95);
  // The last argument is finer still and counts in ten-thousandths: 0 + 0 / 100 + 2.5 / 10000
  // gives 0.00025. The new position replaces the one set before.
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(&action,
    qTarnelSubjectHierarchyAbstractPlugin::SectionDefault, 0, 2.5);
  QCOMPARE(action.property("section").toDouble(), 0.00025);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".* failed: invalid action"));
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(nullptr, 0);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::buildMenuFromActions_data()
{
  // Action a0 gets the first number, a1 the second and so on. An empty allowed list lets all of
  // them through.
  QTest::addColumn<QList<double>>("sections");
  QTest::addColumn<QStringList>("allowed");
  QTest::addColumn<QString>("listing");
  // Sorting puts a0 last although it comes first in the list. The group number goes from 0 (for
  // 0.1 and 0.2) to 100 (for 100.05), which puts one separator in between.
  QTest::newRow("three actions, two sections")
    << (QList<double>() << 100.05 << 0.1 << 0.2) << QStringList() << "a1 (0.1)\na2 (0.2)\n------ (100)\na0 (100.05)\n";
  // The expected numbers match adding 0.5 and cutting toward zero: -99.7 gives -99 and -99.4 gives
  // -98. The group number grows, so a separator appears inside what is one section by its
  // constant.
  QTest::newRow("weights within a section start a group when rounding grows")
    << (QList<double>() << -99.7 << -99.4) << QStringList() << "a0 (-99.7)\n------ (-98)\na1 (-99.4)\n";
  // a0 is left out but still starts group 0. As a1 belongs to that group too, the menu does not
  // open with a separator; the one before a2 comes from the step to 100.
  QTest::newRow("the omitted first action sets the running section") << (QList<double>() << 0.1 << 0.2 << 100.0)
                                                                     << (QStringList() << "a1"
                                                                                       << "a2")
                                                                     << "a1 (0.2)\n------ (100)\na2 (100)\n";
  QTest::newRow("no actions") << QList<double>() << QStringList() << "";
}

void qTarnelSubjectHierarchyPluginFrameworkTester::buildMenuFromActions()
{
  QFETCH(QList<double>, sections);
  QFETCH(QStringList, allowed);
  QFETCH(QString, listing);
  // Owns the actions. Declared before the menu, it is destroyed after it, so the menu does not
  // hold deleted actions.
  QObject parent;
  QList<QAction*> actions;
  for (int i = 0; i < sections.size(); ++i)
  {
    actions << actionAt(&parent, QString("a%1").arg(i), sections[i]);
  }
  // Without a menu the method returns the listing as text; with one, as below, it fills the menu
  // and returns a null string.
  QCOMPARE(qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(nullptr, actions, allowed), listing);
  QMenu menu;
  // Has to be gone afterwards: the menu is emptied before it is built, and this entry would
  // otherwise show up in the comparison.
  menu.addAction("left over");
  QCOMPARE(qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(&menu, actions, allowed), QString());
  QStringList built;
  for (QAction* action : menu.actions())
  {
    built << (action->isSeparator() ? QString("------") : action->text());
  }
  QStringList expected;
  // The listing ends with a newline, so the empty last part has to be skipped. For the row without
  // actions this leaves an empty list.
  for (const QString& line : listing.split("\n", Qt::SkipEmptyParts))
  {
    // Cuts off the position, as a menu entry does not show it: "a1 (0.1)" becomes "a1" and "------
    // (100)" becomes "------".
    expected << line.section(" (", 0, 0);
  }
  QCOMPARE(built, expected);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::parentHiddenEffect()
{
  QVERIFY(qTarnelSubjectHierarchyAbstractPlugin::applyParentHiddenEffect(QIcon()).isNull());
  QPixmap source(16, 16);
  // Opaque white, so that the fading can be read from the alpha and the dark arrow stands out from
  // the icon.
  source.fill(QColor(255, 255, 255, 255));
  const QIcon icon = qTarnelSubjectHierarchyAbstractPlugin::applyParentHiddenEffect(QIcon(source));
  QVERIFY(!icon.isNull());
  const qreal scale = qMax<qreal>(2.0, qApp->devicePixelRatio());
  // The icon holds one pixmap of 16 x 16 points at the scale.
  const QSize pixels(qRound(16 * scale), qRound(16 * scale));
  QCOMPARE(icon.availableSizes().size(), 1);
  // Asks for the size the icon holds, so the pixels checked below are those that were drawn and
  // not a rescaled copy.
  const QPixmap pixmap = icon.pixmap(icon.availableSizes().first());
  QCOMPARE(pixmap.size(), pixels);
  const QImage image = pixmap.toImage();
  // The icon is drawn faded; the arrow (dark, opaque) sits in the lower right corner.
  const QColor faded = image.pixelColor(2, 2);
  // Fully opaque is 255, so the bounds stand for an opacity of roughly 0.28 to 0.43. The range
  // leaves room for rounding while drawing.
  QVERIFY(faded.alpha() > 70 && faded.alpha() < 110);
  // The point is given for scale 2, a 32 x 32 image, and adapted to others: scale 2 reads pixel
  // (23, 26), scale 3 reads (35, 39) of 48 x 48.
  const QColor arrow = image.pixelColor(qRound(23.28 * scale / 2), qRound(26.0 * scale / 2));
  QCOMPARE(arrow.alpha(), 255);
  QVERIFY(arrow.red() < 100);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginFrameworkTester::terminologyMetadata()
{
  qTarnelTerminologyMetadata metadata;
  QVERIFY(metadata.TerminologyEntry.isNull());
  QVERIFY(!metadata.NameAutoGenerated);
  // The two flags differ at the start: a colour counts as generated until it is set otherwise, a
  // name does not.
  QVERIFY(metadata.ColorAutoGenerated);
  QVERIFY(!metadata.Color.isValid());
  QVERIFY(!metadata.HasColor);
  metadata.Name = "x";
  metadata.HasName = true;
  metadata.ColorAutoGenerated = false;
  // Brings back the initial values and not plain zeros, so ColorAutoGenerated has to be true
  // again.
  metadata.clear();
  QVERIFY(metadata.Name.isNull());
  QVERIFY(!metadata.HasName);
  QVERIFY(metadata.ColorAutoGenerated);
}

//-----------------------------------------------------------------------------
int runPluginFrameworkTest(int argc, char** argv)
{
  qTarnelSubjectHierarchyPluginFrameworkTester test;
  // qExec() returns 0 when every test function passed, and main() relies on this when it combines
  // the results.
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelSubjectHierarchyPluginFrameworkTest.moc"
