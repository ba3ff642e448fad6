// GUI-test recorders and players of node selectors and scene trees: the
// commands recorded from a selector and a tree, their playback, and a whole
// recorded session (a node picked in a selector, a check box toggled, a spin
// box changed) replayed onto a fresh scene to the same node state.

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLCheckableNodeComboBoxEventPlayer.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLNodeComboBoxEventPlayer.h>
#include <qKSDLNodeComboBoxEventTranslator.h>
#include <qKSDLSceneModel.h>
#include <qKSDLTreeView.h>
#include <qKSDLTreeViewEventPlayer.h>
#include <qKSDLTreeViewEventTranslator.h>

#include <ctkQtTestingUtility.h>
#include <ctkXMLEventObserver.h>
#include <ctkXMLEventSource.h>
#include <pqEventPlayer.h>
#include <pqEventTranslator.h>
#include <pqTreeViewEventTranslator.h>
#include <qKSDLSortFilterProxyModel.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

// Feeds events and signals to node selectors and a scene tree, then compares the command strings
// that the translators emit, or the scene changes that the players make from such strings. A
// Recording gathers the translated commands, while a ModelPanel gives the selector something to
// control: a check box and a spin box that write to the display node of the current model. The
// tests build their scene and widgets first and start recording afterwards, and the translators
// react to a widget once it has received an Enter event. The last test joins both halves, writing
// a session to an XML file and playing it on a second scene.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
struct Recorded
{
  QString Object;
  QString Command;
  QString Arguments;
};

/// A translator set up as the application does, with what it records.
struct Recording
{
  // The lambda is connected before start(), so the first command is already caught. It keeps the
  // this pointer, so a Recording has to stay at the address where it was built.
  Recording()
  {
    Utility.addTranslator(new qKSDLNodeComboBoxEventTranslator);
    Utility.addTranslator(new qKSDLTreeViewEventTranslator);
    QObject::connect(Utility.eventTranslator(), &pqEventTranslator::recordEvent,
      [this](const QString& object, const QString& command, const QString& arguments, int) {
        this->Events << Recorded{ object, command, arguments };
      });
    Utility.eventTranslator()->start();
  }
  // An object name selects by the end of the recorded path, so "ModelSelector" matches
  // "ModelPanel/ModelSelector"; an empty name selects everything. Command and arguments are joined
  // by one blank, so a command without arguments keeps a trailing blank, as in "nodeAddedByUser ".
  QStringList commands(const QString& object = QString()) const
  {
    QStringList list;
    for (const Recorded& event : this->Events)
    {
      if (object.isEmpty() || event.Object.endsWith(object))
      {
        list << event.Command + " " + event.Arguments;
      }
    }
    return list;
  }
  ctkQtTestingUtility Utility;
  QList<Recorded> Events;
};

// sendEvent delivers the event before it returns, so a translator has attached itself to the
// widget's signals by the time the caller goes on. No real pointer is moved.
void enter(QWidget* widget)
{
  QEvent event(QEvent::Enter);
  QApplication::sendEvent(widget, &event);
}

/// Models "Model 1" to "Model n" with display nodes.
void addModels(vtkKSDLScene* scene, int count)
{
  // Counting starts at 1 so that the names agree with the IDs of a fresh scene: "Model 2" is found
  // as vtkKSDLModelNode2. The tests look the models up by these IDs, so other model nodes must not
  // be added first.
  for (int i = 1; i <= count; ++i)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(
      scene->AddNewNodeByClass("vtkKSDLModelNode", QString("Model %1").arg(i).toStdString()));
    vtkKSDLModelDisplayNode* display =
      vtkKSDLModelDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
    // The link is made by ID, so the display node has to be in the scene, where it has one, before
    // the model can refer to it.
    model->SetAndObserveDisplayNodeID(display->GetID());
  }
}

/// A panel editing the display of the model picked in its selector.
class ModelPanel : public QWidget
{
public:
  explicit ModelPanel(vtkKSDLScene* scene)
  {
    this->setObjectName("ModelPanel");
    QVBoxLayout* layout = new QVBoxLayout(this);
    this->Selector = new qKSDLNodeComboBox(this);
    this->Selector->setObjectName("ModelSelector");
    // The node type is set before the scene so that the selector lists models from the start. The
    // None entry is what lets a test select no node and record "None".
    this->Selector->setNodeTypes(QStringList() << "vtkKSDLModelNode");
    this->Selector->setNoneEnabled(true);
    this->Selector->setKSDLScene(scene);
    this->Visible = new QCheckBox("Visible", this);
    this->Visible->setObjectName("VisibleCheckBox");
    this->Opacity = new QDoubleSpinBox(this);
    this->Opacity->setObjectName("OpacitySpinBox");
    // One press of the Down key lowers the value by 0.05. The recorded session relies on this: two
    // presses take an opacity of 1 to 0.9.
    this->Opacity->setRange(0., 1.);
    this->Opacity->setSingleStep(0.05);
    layout->addWidget(this->Selector);
    layout->addWidget(this->Visible);
    layout->addWidget(this->Opacity);
    // The new node's values are copied into the two editors while their signals are blocked.
    // Without the blockers setValue would run the lambda below and write the spin box's value back
    // to the node, and with its default two decimals an opacity of 0.333 would become 0.33.
    // Without a display node the editors keep their last values.
    QObject::connect(this->Selector, QOverload<vtkKSDLNode*>::of(&qKSDLNodeComboBox::currentNodeChanged), this,
      [this](vtkKSDLNode*) {
        if (vtkKSDLDisplayNode* display = this->display())
        {
          const QSignalBlocker visibleBlocker(this->Visible);
          const QSignalBlocker opacityBlocker(this->Opacity);
          this->Visible->setChecked(display->GetVisibility() != 0);
          this->Opacity->setValue(display->GetOpacity());
        }
      });
    QObject::connect(this->Visible, &QCheckBox::toggled, this, [this](bool on) {
      if (vtkKSDLDisplayNode* display = this->display())
      {
        display->SetVisibility(on ? 1 : 0);
      }
    });
    QObject::connect(this->Opacity, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
      if (vtkKSDLDisplayNode* display = this->display())
      {
        display->SetOpacity(value);
      }
    });
    this->resize(300, 150);
    this->show();
    // A window that is not exposed in time gives a warning and the constructor goes on, so later
    // key or mouse steps may be the ones that fail.
    if (!QTest::qWaitForWindowExposed(this))
    {
      qWarning("the recorded panel was not shown");
    }
  }
  // The display node is looked up at each call and not stored, so the editors follow the selection
  // and a removed node. With no current node the cast gives null and so does the result, which the
  // callers test.
  vtkKSDLDisplayNode* display() const
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(this->Selector->currentNode());
    return model ? model->GetDisplayNode() : nullptr;
  }
  // The panel is the Qt parent of the three widgets and deletes them; the pointers are plain
  // shortcuts for the tests.
  qKSDLNodeComboBox* Selector = nullptr;
  QCheckBox* Visible = nullptr;
  QDoubleSpinBox* Opacity = nullptr;
};
} // namespace

// QtTest calls initTestCase first and then the other private slots in the order of declaration.
// Apart from the registered types they share no state.
class qKSDLGUITestingTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void selectorRecordsNodeCommands();
  void selectorRecordsAddAndRemove();
  void selectorTakesItsRawEvents();
  void selectorPlayer();
  void checkableSelectorPlayer();
  void treeRecordsNodeCommands();
  void treeContextMenus();
  void treePlayer();
  void recordedSessionReplays();
};

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::initTestCase()
{
  // Node and scene pointers travel as signal arguments. Qt needs the types registered under these
  // names to store them in a queued call or a signal spy.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::selectorRecordsNodeCommands()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 2);
  ModelPanel panel(scene);
  Recording recording;
  // Nothing before the pointer enters the selector.
  panel.Selector->setCurrentNodeID("vtkKSDLModelNode1");
  QApplication::processEvents();
  // The selection made above happened without an Enter event, so no translator was listening to
  // the selector yet.
  QVERIFY(recording.commands().isEmpty());
  enter(panel.Selector);
  panel.Selector->setCurrentNodeID("vtkKSDLModelNode2");
  QApplication::processEvents();
  // Repeated Enter events do not duplicate the connection.
  enter(panel.Selector);
  enter(panel.Selector);
  // Clearing the selection is recorded as the word "None", which the player turns back into no
  // current node.
  panel.Selector->setCurrentNode(nullptr);
  QApplication::processEvents();
  panel.Selector->setCurrentNodeID("vtkKSDLModelNode1");
  // The signal is invoked by its name, which avoids the dialog a user would rename a node with.
  QMetaObject::invokeMethod(panel.Selector, "currentNodeRenamed", Q_ARG(QString, "Renamed"));
  QApplication::processEvents();
  // Both lists are joined into one string, so a failure prints the whole sequence and not just the
  // first entry that differs. Three selection changes after the two extra Enter events must give
  // three entries; a doubled connection would repeat them.
  QCOMPARE(recording.commands("ModelSelector").join(" | "), (QStringList() << "currentNodeChanged vtkKSDLModelNode2"
                                                                           << "currentNodeChanged None"
                                                                           << "currentNodeChanged vtkKSDLModelNode1"
                                                                           << "nodeRenamed Renamed")
                                                              .join(" | "));
  // The recorded path starts with the parent's object name, which is how a player finds the widget
  // again. The panel and the selector therefore need object names.
  QVERIFY(recording.Events.first().Object.startsWith("ModelPanel/ModelSelector"));
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::selectorRecordsAddAndRemove()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 1);
  ModelPanel panel(scene);
  Recording recording;
  enter(panel.Selector);
  // Adding a node records the addition, not the resulting selection.
  vtkKSDLNode* added = panel.Selector->addNode();
  QVERIFY(added);
  QCOMPARE(panel.Selector->currentNode(), added);
  // The removal below frees the node: keep its ID to look for it afterwards.
  const std::string addedID = added->GetID() ? added->GetID() : "";
  QApplication::processEvents();
  QCOMPARE(recording.commands("ModelSelector").join(" | "), (QStringList() << "nodeAddedByUser ").join(" | "));
  // Removing records the removed node's name, not the next selection.
  added->SetName("Extra");
  QApplication::processEvents();
  enter(panel.Selector);
  panel.Selector->removeCurrentNode();
  QApplication::processEvents();
  // The recording goes on from above, so the earlier addition is still the first entry.
  QCOMPARE(recording.commands("ModelSelector").join(" | "), (QStringList() << "nodeAddedByUser "
                                                                           << "nodeAboutToBeRemoved Extra")
                                                              .join(" | "));
  QVERIFY(!addedID.empty());
  QVERIFY(!scene->GetNodeByID(addedID));
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::selectorTakesItsRawEvents()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 2);
  ModelPanel panel(scene);
  Recording recording;
  enter(panel.Selector);
  // Clicks in the selector and its inner combo box are not recorded as
  // clicks (no other translator sees them).
  QComboBox* inner = panel.Selector->findChild<QComboBox*>();
  // The node selector is no QComboBox itself but contains one, and the mouse and key events go to
  // that child.
  QVERIFY(inner);
  QTest::mousePress(inner, Qt::LeftButton);
  QTest::mouseRelease(inner, Qt::LeftButton);
  QTest::keyClick(inner, Qt::Key_Escape);
  QApplication::processEvents();
  // The loop accepts an empty record as well as selection changes, since a click may or may not
  // change the current node. Raw mouse or key commands would fail it.
  for (const Recorded& event : recording.Events)
  {
    QVERIFY2(event.Command == "currentNodeChanged", qPrintable(event.Command));
  }
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::selectorPlayer()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 2);
  ModelPanel panel(scene);
  qKSDLNodeComboBoxEventPlayer player;
  bool error = false;
  // The return value says whether the player takes the command, while error says whether carrying
  // it out failed. An unknown command such as "set_string" gives false and leaves error alone.
  QVERIFY(!player.playEvent(panel.Selector, "set_string", "x", error));
  QVERIFY(player.playEvent(panel.Selector, "currentNodeChanged", "vtkKSDLModelNode2", error));
  QCOMPARE(QString(panel.Selector->currentNodeID()), QString("vtkKSDLModelNode2"));
  QVERIFY(player.playEvent(panel.Selector, "currentNodeChanged", "None", error));
  QVERIFY(!panel.Selector->currentNode());
  // The selection was just cleared, so a node is made current again before the renaming, which
  // acts on the current node.
  QVERIFY(player.playEvent(panel.Selector, "currentNodeChanged", "vtkKSDLModelNode1", error));
  QVERIFY(player.playEvent(panel.Selector, "nodeRenamed", "Liver", error));
  QCOMPARE(QString(panel.Selector->currentNode()->GetName()), QString("Liver"));
  // The addition makes the new node current and the removal takes the current node, whatever name
  // is passed. The count therefore goes from 2 to 3 and back to 2.
  const int before = scene->GetNumberOfNodesByClass("vtkKSDLModelNode");
  QVERIFY(player.playEvent(panel.Selector, "nodeAddedByUser", "", error));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), before + 1);
  QVERIFY(player.playEvent(panel.Selector, "nodeAboutToBeRemoved", "ignored", error));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLModelNode"), before);
  QVERIFY(!error);
  // On another widget: a critical message and the error flag.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^calling nodeAddedByUser/currentNodeChanged/"
                                                         "nodeAboutToBeRemoved/nodeRenamed on unhandled type "));
  // The command is known but the widget is a check box, so the player still returns true and
  // reports the failure through error.
  QVERIFY(player.playEvent(panel.Visible, "nodeRenamed", "x", error));
  QVERIFY(error);
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::checkableSelectorPlayer()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 3);
  qKSDLCheckableNodeComboBox selector;
  selector.setNodeTypes(QStringList() << "vtkKSDLModelNode");
  selector.setKSDLScene(scene);
  qKSDLCheckableNodeComboBoxEventPlayer player;
  bool error = false;
  QVERIFY(!player.playEvent(&selector, "currentNodeChanged", "x", error));
  QVERIFY(!player.playEvent(nullptr, "check_indexes", "0", error));
  // The argument is a list of row numbers separated by blanks, counted from 0: "0 2" checks the
  // first and third model and leaves the second as it was.
  QVERIFY(player.playEvent(&selector, "check_indexes", "0 2", error));
  QCOMPARE(selector.checkState(selector.nodeFromIndex(0)), Qt::Checked);
  QCOMPARE(selector.checkState(selector.nodeFromIndex(1)), Qt::Unchecked);
  QCOMPARE(selector.checkState(selector.nodeFromIndex(2)), Qt::Checked);
  QVERIFY(player.playEvent(&selector, "uncheck_indexes", "2", error));
  QCOMPARE(selector.checkState(selector.nodeFromIndex(2)), Qt::Unchecked);
  // A child of the selector leads to it.
  QComboBox* inner = selector.findChild<QComboBox*>();
  QVERIFY(player.playEvent(inner, "check_indexes", "1", error));
  QCOMPARE(selector.checkState(selector.nodeFromIndex(1)), Qt::Checked);
  QVERIFY(!error);
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::treeRecordsNodeCommands()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 1);
  vtkKSDLNode* transform = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T");
  qKSDLTreeView tree;
  tree.setObjectName("SceneTree");
  tree.setKSDLScene(scene);
  tree.show();
  QVERIFY(QTest::qWaitForWindowExposed(&tree));
  Recording recording;
  enter(&tree);
  vtkKSDLNode* model = scene->GetNodeByID("vtkKSDLModelNode1");
  // Re-parenting recorded with both IDs, or a point alone for no parent.
  emit tree.sceneModel()->aboutToReparentByDragAndDrop(model, transform);
  emit tree.sceneModel()->aboutToReparentByDragAndDrop(model, nullptr);
  // A null first node leaves no entry, so the three signals give two re-parenting commands.
  emit tree.sceneModel()->aboutToReparentByDragAndDrop(nullptr, transform);
  const QModelIndex row = tree.model()->index(0, 0);
  QVERIFY(row.isValid());
  emit tree.decorationClicked(row);
  emit tree.decorationClicked(QModelIndex());
  emit tree.currentNodeRenamed("Liver");
  emit tree.currentNodeDeleted(row);
  QCOMPARE(recording.commands("SceneTree"),
    QStringList() << QString("reParentByDragnDrop %1.%2").arg(model->GetID()).arg(transform->GetID())
                  << QString("reParentByDragnDrop %1.").arg(model->GetID()) << "decorationClicked 0.0"
                  << "currentNodeRenamed Liver"
                  << "currentNodeDeleted 0.0");
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::treeContextMenus()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 1);
  qKSDLTreeView tree;
  tree.setObjectName("SceneTree");
  tree.setKSDLScene(scene);
  tree.show();
  QVERIFY(QTest::qWaitForWindowExposed(&tree));
  QMenu* menu = tree.nodeMenu();
  QAction* hide = new QAction("Hide it", menu);
  hide->setObjectName("HideAction");
  menu->addAction(hide);
  QAction* unnamed = new QAction("Show all", menu);
  menu->addAction(unnamed);
  menu->popup(QPoint(10, 10));
  QVERIFY(QTest::qWaitForWindowExposed(menu));
  Recording recording;
  // The release is sent straight to the menu at the centre of the action, without a press before
  // it. The geometry is that of the shown menu, which is why the menu is popped up before each
  // round.
  auto release = [menu](QAction* action) {
    QMouseEvent event(QEvent::MouseButtonRelease, menu->actionGeometry(action).center(), Qt::LeftButton, Qt::LeftButton,
      Qt::NoModifier);
    QApplication::sendEvent(menu, &event);
  };
  for (QAction* action : menu->actions())
  {
    // Releases on these two actions must leave no "activate" entry; the tree reports such edits
    // through its own rename and delete signals.
    if (action->text() == "Rename" || action->text() == "Delete")
    {
      release(action);
    }
  }
  menu->popup(QPoint(10, 10));
  release(hide);
  menu->popup(QPoint(10, 10));
  release(unnamed);
  menu->hide();
  // An action is recorded by its object name if it has one, else by its text: "HideAction" but
  // "Show all".
  QCOMPARE(recording.commands("nodeMenuTreeView"), QStringList() << "activate HideAction"
                                                                 << "activate Show all");
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::treePlayer()
{
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 2);
  vtkKSDLNode* transform = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T");
  qKSDLTreeView tree;
  tree.setKSDLScene(scene);
  qKSDLTreeViewEventPlayer player;
  bool error = false;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->GetNodeByID("vtkKSDLModelNode1"));
  // Re-parenting by IDs; none as parent for a point alone.
  QVERIFY(player.playEvent(&tree, "reParentByDragnDrop", QString("%1.%2").arg(model->GetID()).arg(transform->GetID()),
    0, error));
  QCOMPARE(model->GetParentTransformNode(), vtkKSDLTransformNode::SafeDownCast(transform));
  QVERIFY(player.playEvent(&tree, "reParentByDragnDrop", QString("%1.").arg(model->GetID()), 0, error));
  QVERIFY(!model->GetParentTransformNode());
  // IDs that name no nodes make the player decline the command: it returns false and error stays
  // false, unlike a stale row path further down.
  QVERIFY(!player.playEvent(&tree, "reParentByDragnDrop", "no.such.ids", 0, error));
  QVERIFY(!error);
  // Rows by index path: the scene row, then the nodes below it.
  const QModelIndex sceneRow = tree.model()->index(0, 0);
  const QModelIndex first = tree.model()->index(0, 0, sceneRow);
  QVERIFY(first.isValid());
  vtkKSDLNode* deleted = tree.sortFilterProxyModel()->ksdlNodeFromIndex(first);
  QVERIFY(deleted);
  // Renaming works on the current index, so it has to be set first.
  tree.setCurrentIndex(first);
  QVERIFY(player.playEvent(&tree, "currentNodeRenamed", "First", 0, error));
  QCOMPARE(QString(deleted->GetName()), QString("First"));
  // The ID is copied because the deletion below frees the node and its strings with it.
  const QString deletedID = QString::fromUtf8(deleted->GetID());
  // With no current index, the deletion can succeed only by following the path in its argument.
  tree.setCurrentIndex(QModelIndex());
  QVERIFY(player.playEvent(&tree, "currentNodeDeleted", "0.0.0.0", 0, error));
  QVERIFY(!error);
  QVERIFY(!scene->GetNodeByID(deletedID.toUtf8().constData()));
  // Clicking the visibility decoration of a model row toggles its display.
  vtkKSDLModelNode* second = vtkKSDLModelNode::SafeDownCast(scene->GetNodeByID("vtkKSDLModelNode2"));
  if (!scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"))
  {
    scene->AddNewNodeByClass("vtkKSDLSelectionNode");
  }
  QVERIFY(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  // A column below 0 means that the model shows no visibility column. Column 0 then carries the
  // decoration that the click needs.
  if (tree.sceneModel()->visibilityColumn() < 0)
  {
    tree.sceneModel()->setVisibilityColumn(0);
  }
  const QModelIndex visibility =
    tree.sortFilterProxyModel()->indexFromKSDLNode(second, tree.sceneModel()->visibilityColumn());
  QVERIFY(visibility.isValid());
  const int wasVisible = second->GetDisplayNode()->GetVisibility();
  QVERIFY(
    player.playEvent(&tree, "decorationClicked", pqTreeViewEventTranslator::getIndexAsString(visibility), 0, error));
  QVERIFY(!error);
  QCOMPARE(second->GetDisplayNode()->GetVisibility(), wasVisible ? 0 : 1);
  // A path the tree no longer has: the error and nothing deleted.
  const int nodes = scene->GetNumberOfNodes();
  QTest::ignoreMessage(QtCriticalMsg, "ERROR: Tree view must have changed.  Indices recorded in the test are no "
                                      "longer valid. Cannot playback.");
  // The path asks for the third top-level row and the second row below it. The player takes the
  // command, so it returns true, but sets error and leaves the node count as it was.
  QVERIFY(player.playEvent(&tree, "currentNodeDeleted", "2.0.1.0", 0, error));
  QVERIFY(error);
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  // The flag is still set from the stale path and would make the last check of this test pass for
  // no reason.
  error = false;
  // Other commands go to the tree view player.
  QVERIFY(player.playEvent(&tree, "setCurrent", "0.0.0.0", 0, error));
  QCOMPARE(tree.currentIndex(), tree.model()->index(0, 0, sceneRow));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^calling currentNodeRenamed/currentNodeDeleted/"
                                                         "editNodeRequested on unhandled type "));
  QComboBox other;
  QVERIFY(player.playEvent(&other, "editNodeRequested", "", 0, error));
  QVERIFY(error);
}

//-----------------------------------------------------------------------------
void qKSDLGUITestingTester::recordedSessionReplays()
{
  QTemporaryDir folder;
  const QString macro = folder.filePath("models.xml");
  // The opacity is declared outside the block so that it outlives the first scene and can be
  // compared after the replay. The block ends the recorded panel and utility before the replay
  // starts.
  double recordedOpacity = 0.;
  {
    vtkNew<vtkKSDLScene> scene;
    addModels(scene, 3);
    ModelPanel panel(scene);
    ctkQtTestingUtility utility;
    // The observer is registered under the file ending "xml", which matches the name of the macro;
    // the event source for the replay uses the same key.
    utility.addEventObserver("xml", new ctkXMLEventObserver);
    utility.addTranslator(new qKSDLNodeComboBoxEventTranslator);
    utility.addTranslator(new qKSDLTreeViewEventTranslator);
    QVERIFY(utility.recordTests(macro));
    // Pick a model in the selector, then hide it and lower its opacity.
    enter(panel.Selector);
    panel.Selector->setCurrentNodeID("vtkKSDLModelNode2");
    QApplication::processEvents();
    // The click lands 6 pixels from the left edge at half height, on the check mark. A click in
    // the middle of the wide widget would miss both mark and label and toggle nothing.
    QTest::mouseClick(panel.Visible, Qt::LeftButton, Qt::NoModifier, QPoint(6, panel.Visible->height() / 2));
    panel.Opacity->setFocus();
    // The selection has loaded the model's opacity of 1 into the spin box, so the two presses give
    // 0.95 and then 0.9.
    QTest::keyClick(panel.Opacity, Qt::Key_Down);
    QTest::keyClick(panel.Opacity, Qt::Key_Down);
    // Recording has to end before the file is opened for reading below, and before the panel is
    // destroyed.
    utility.stopRecords();
    vtkKSDLDisplayNode* display =
      vtkKSDLModelNode::SafeDownCast(scene->GetNodeByID("vtkKSDLModelNode2"))->GetDisplayNode();
    QCOMPARE(display->GetVisibility(), 0);
    recordedOpacity = display->GetOpacity();
    // The value comes from repeated steps of 0.05, so it is compared with a small tolerance and
    // not for equality.
    QVERIFY(std::fabs(recordedOpacity - 0.9) < 1e-9);
  }
  QFile file(macro);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY2(text.contains("command=\"currentNodeChanged\" arguments=\"vtkKSDLModelNode2\""), text.constData());
  QVERIFY2(text.contains("command=\"set_boolean\" arguments=\"false\""), text.constData());
  QVERIFY2(text.contains("command=\"set_double\""), text.constData());

  // The same session on a fresh scene and panel gives the same node state.
  vtkNew<vtkKSDLScene> scene;
  addModels(scene, 3);
  ModelPanel panel(scene);
  ctkQtTestingUtility utility;
  utility.addEventSource("xml", new ctkXMLEventSource);
  utility.addPlayer(new qKSDLCheckableNodeComboBoxEventPlayer);
  utility.addPlayer(new qKSDLNodeComboBoxEventPlayer);
  utility.addPlayer(new qKSDLTreeViewEventPlayer);
  QVERIFY(utility.playTests(macro));
  QCOMPARE(QString(panel.Selector->currentNodeID()), QString("vtkKSDLModelNode2"));
  // Model 2 must have visibility 0 and the recorded opacity; models 1 and 3 keep their defaults of
  // 1, which shows that the replay edited the picked model alone.
  for (int i = 1; i <= 3; ++i)
  {
    vtkKSDLDisplayNode* display =
      vtkKSDLModelNode::SafeDownCast(scene->GetNodeByID(QString("vtkKSDLModelNode%1").arg(i).toUtf8().constData()))
        ->GetDisplayNode();
    QCOMPARE(display->GetVisibility(), i == 2 ? 0 : 1);
    QCOMPARE(display->GetOpacity(), i == 2 ? recordedOpacity : 1.);
  }
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // The application object has to exist before a test creates a widget. qExec returns 0 when the
  // tests pass, which becomes the exit code.
  QApplication app(argc, argv);
  qKSDLGUITestingTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLGUITestingTest.moc"
