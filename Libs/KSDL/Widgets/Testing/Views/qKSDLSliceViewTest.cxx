// The slice view in a real window: subject hierarchy items dragged and
// dropped onto it, its scene and slice node bindings, cursors, displayable
// managers, coordinate conversions and its meta-object.

#include <qKSDLSliceView.h>
#include <qKSDLSliceView_p.h>

#include <ctkVTKOpenGLNativeWidget.h>

#include <vtkKSDLCrosshairDisplayableManager.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLSliceViewInteractorStyle.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCollection.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <vector>

// Qt's macro must stand outside any namespace, so the type is declared here, ahead of the
// anonymous one. It lets QTest carry a list of item IDs as a data column, which dropShowsItems()
// fetches by this name.
typedef std::vector<vtkIdType> IdVector;
Q_DECLARE_METATYPE(IdVector)

namespace
{
// Keeps the order and any duplicates of the given texts, which the payload order check in
// dropShowsItems() relies on. An empty list gives an empty list.
QList<QUrl> Urls(const QStringList& texts)
{
  QList<QUrl> urls;
  for (const QString& text : texts)
  {
    urls << QUrl(text);
  }
  return urls;
}

/// Records the show-in-view requests of a subject hierarchy node.
struct ShowRecorder
{
  // Counts requests, not items: a drop of two items has to raise this by one, with both IDs in the
  // same request.
  int Count = 0;
  IdVector IDs;
  // Kept only to compare its address with the slice node. It holds no reference.
  vtkObject* View = nullptr;
  vtkNew<vtkCallbackCommand> Command;

  explicit ShowRecorder(vtkKSDLSubjectHierarchyNode* node)
  {
    // The command keeps a bare pointer to this recorder. The recorder must therefore stay at its
    // address, and the node must raise no request after the recorder is gone.
    this->Command->SetClientData(this);
    // The lambda captures nothing, as it has to convert to a plain function pointer, so the
    // recorder comes in through the client data. The call data is an array of two pointers: the ID
    // list first, then the view node.
    this->Command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      ShowRecorder* self = static_cast<ShowRecorder*>(clientData);
      void** data = static_cast<void**>(callData);
      vtkIdList* list = static_cast<vtkIdList*>(data[0]);
      // The IDs are copied out and replace those of the last request, so the checks made after
      // dropEvent() do not depend on how long the sender keeps its list.
      self->IDs.clear();
      for (vtkIdType i = 0; i < list->GetNumberOfIds(); ++i)
      {
        self->IDs.push_back(list->GetId(i));
      }
      self->View = static_cast<vtkObject*>(data[1]);
      ++self->Count;
    });
    node->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemShowInViewRequestedEvent, this->Command);
  }
};

/// The view with its drag-and-drop handlers reachable: Qt delivers a drop
/// only to the widget its drag manager chose on an accepted drag enter, so
/// the tests call the handlers themselves.
class DropSliceView : public qKSDLSliceView
{
public:
  using qKSDLSliceView::dragEnterEvent;
  using qKSDLSliceView::dropEvent;
};

/// A scene with a Red slice node and a view bound to it.
struct ViewSetup
{
  // Members are destroyed in reverse order, so the view goes first, while the scene and its node
  // are still there. Keep the scene declared before the view.
  vtkNew<vtkKSDLScene> Scene;
  // Not owned here: the scene holds the node, so the pointer is good for as long as the node stays
  // in the scene.
  vtkKSDLSliceNode* SliceNode = nullptr;
  DropSliceView View;

  ViewSetup()
  {
    vtkNew<vtkKSDLSliceNode> node;
    node->SetLayoutName("Red");
    // The node that AddNode() returns is kept, not the local one, so the tests compare against the
    // node the scene reports as its own.
    this->SliceNode = vtkKSDLSliceNode::SafeDownCast(this->Scene->AddNode(node));
    // The scene comes first and then a node that is already in it. A scene that lacks the bound
    // node would unbind it, as sceneWithoutTheSliceNode() shows.
    this->View.setKSDLScene(this->Scene);
    this->View.setKSDLSliceNode(this->SliceNode);
    this->View.resize(200, 200);
  }
};

// A Qt message handler is a plain function without user data, so the list it fills is reached
// through this pointer. While it is null, CaptureMessage() drops what it receives.
QStringList* Captured = nullptr;
void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
  if (Captured)
  {
    Captured->append(message);
  }
}

// QTest::ignoreMessage() compares a plain string with the whole message, so this text must match
// to the letter, the spacing in the signature included.
const char* const DropWarning =
  "virtual void qKSDLSliceView::dropEvent(QDropEvent *) failed: invalid subject hierarchy node";
} // namespace

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test of its own: it fills the table, and the slot it is named after runs once for each
// row.
class qKSDLSliceViewTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Compares the full list of methods the view adds to Qt's meta-object, order included, so
  // adding, renaming or moving a slot or invokable method means changing the list too. It then
  // checks the state of a view that has neither scene nor node.
  void metaObject();
  void dragEnter_data();
  // Gives the handler the same payload twice, first by a direct call and then through sendEvent(),
  // so that both the decision and its delivery are covered.
  void dragEnter();
  void dropShowsItems_data();
  // Drops a payload and reads back what the subject hierarchy node was asked to show. The request
  // must name the slice node as its view, and a payload without items must raise no request.
  void dropShowsItems();
  // Covers the warning given when items are dropped with no subject hierarchy node to handle them,
  // both in a scene without one and in a view without a scene.
  void dropWithoutSubjectHierarchy();
  // The enabled state follows the slice node, while rendering follows the scene. The steps change
  // one at a time to show the difference.
  void sceneWithoutTheSliceNode();
  void sameSliceNodeTwice();
  // Rendering has to stop while the scene imports or processes a batch and start again at the end,
  // also for a view that gets the scene halfway through.
  void batchProcessing();
  void cursors();
  void displayableManagers();
  // The conversions depend on the crosshair displayable manager. The test first shows a round trip
  // with it, then removes it and expects zeros of the right length.
  void conversionsWithoutCrosshairManager();
  void deprecatedInteractorStyle();
  void defaultKeysOfTheToolkitAreIgnored_data();
  void defaultKeysOfTheToolkitAreIgnored();
};

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::metaObject()
{
  // Starting at methodOffset() skips what the base classes declare. The signatures are in Qt's
  // normalized form, so a parameter taken as a const reference to a QString is listed as plain
  // QString.
  const QMetaObject* meta = &qKSDLSliceView::staticMetaObject;
  QStringList signatures;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    signatures << QString::fromLatin1(meta->method(i).methodSignature());
  }
  const QStringList expected = {
    "setKSDLScene(vtkKSDLScene*)",
    "setKSDLSliceNode(vtkKSDLSliceNode*)",
    "interactorObserver()",
    "addDisplayableManager(QString)",
    "getDisplayableManagers(vtkCollection*)",
    "displayableManagerByClassName(const char*)",
    "ksdlSliceNode()",
    "sliceViewInteractorStyle()",
    "convertDeviceToXYZ(QList<int>)",
    "convertRASToXYZ(QList<double>)",
    "convertXYZToRAS(QList<double>)",
    "setViewCursor(QCursor)",
    "unsetViewCursor()",
    "setDefaultViewCursor(QCursor)",
  };
  QCOMPARE(signatures, expected);
  // The two are equal only when the class adds no property of its own.
  QCOMPARE(meta->propertyOffset(), meta->propertyCount());

  // The displayable manager group and the interactor style exist from construction on, while the
  // view stays disabled and does not render until it has a node and a scene.
  qKSDLSliceView view;
  QVERIFY(view.acceptDrops());
  QVERIFY(!view.isEnabled());
  QVERIFY(!view.renderEnabled());
  QVERIFY(!view.ksdlSliceNode());
  QVERIFY(view.displayableManagerGroup());
  QVERIFY(view.interactorObserver());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::dragEnter_data()
{
  QTest::addColumn<QStringList>("urls");
  QTest::addColumn<bool>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("only files") << QStringList{ "file:///tmp/a.nrrd", "file:///tmp/b.vtk" } << false << false;
  // One item is enough for the whole payload to be accepted. The file beside it is left out later,
  // on the drop.
  QTest::newRow("an item among files") << QStringList{ "file:///tmp/a.nrrd", "ksdl://scene/subjecthierarchy/item?id=4" }
                                       << false << true;
  QTest::newRow("items") << QStringList{ "ksdl://scene/subjecthierarchy/item?id=4",
    "ksdl://scene/subjecthierarchy/item?id=6" }
                         << false << true;
  // The text is a valid item address, yet it is offered as plain text and not as a URI list, so it
  // must be refused.
  QTest::newRow("text, no uri list") << QStringList{} << true << false;
}

void qKSDLSliceViewTester::dragEnter()
{
  QFETCH(QStringList, urls);
  QFETCH(bool, text);
  QFETCH(bool, accepted);
  ViewSetup setup;
  QMimeData mimeData;
  if (text)
  {
    mimeData.setText("ksdl://scene/subjecthierarchy/item?id=4");
  }
  else
  {
    mimeData.setUrls(Urls(urls));
  }
  QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  // Starting from ignored means that an accepted event can only be the handler's doing.
  event.ignore();
  setup.View.dragEnterEvent(&event);
  QCOMPARE(event.isAccepted(), accepted);
  // Through Qt's event delivery too.
  QDragEnterEvent delivered(QPoint(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  // A second event is needed because the first already carries the handler's answer.
  delivered.ignore();
  QApplication::sendEvent(&setup.View, &delivered);
  QCOMPARE(delivered.isAccepted(), accepted);
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::dropShowsItems_data()
{
  QTest::addColumn<QStringList>("urls");
  QTest::addColumn<IdVector>("expected");
  // The IDs 9 and 5 are in falling order on purpose: a handler that sorted them would give 5, 9
  // and fail. The file between them must leave no gap or placeholder.
  QTest::newRow("two items and a file, in payload order") << QStringList{ "ksdl://scene/subjecthierarchy/item?id=9",
    "file:///tmp/a.nrrd", "ksdl://scene/subjecthierarchy/item?id=5" }
                                                          << IdVector{ 9, 5 };
  QTest::newRow("one item among files") << QStringList{ "file:///tmp/a.nrrd", "ksdl://scene/subjecthierarchy/item?id=3",
    "file:///tmp/b.vtk" } << IdVector{ 3 };
  QTest::newRow("only files: nothing shown") << QStringList{ "file:///tmp/a.nrrd" } << IdVector{};
}

void qKSDLSliceViewTester::dropShowsItems()
{
  QFETCH(QStringList, urls);
  QFETCH(IdVector, expected);
  ViewSetup setup;
  // The setup adds no subject hierarchy node, as dropWithoutSubjectHierarchy() verifies with
  // GetSubjectHierarchyNode(). This call creates it, and without it the drop would only warn.
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(setup.Scene);
  QVERIFY(shNode);
  ShowRecorder recorder(shNode);
  QMimeData mimeData;
  mimeData.setUrls(Urls(urls));
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  event.ignore();
  setup.View.dropEvent(&event);
  if (expected.empty())
  {
    QCOMPARE(recorder.Count, 0);
  }
  else
  {
    QCOMPARE(recorder.Count, 1);
    QCOMPARE(recorder.IDs, expected);
    // The request carries the slice node, not the widget, as the view to show the items in.
    QCOMPARE(recorder.View, static_cast<vtkObject*>(setup.SliceNode));
  }
  // The drop is neither accepted nor passed on.
  QVERIFY(!event.isAccepted());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::dropWithoutSubjectHierarchy()
{
  ViewSetup setup;
  // Makes sure that neither the scene nor the view has made such a node unasked, or the warning
  // expected below would not come.
  QVERIFY(!vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(setup.Scene));
  QMimeData mimeData;
  mimeData.setUrls(Urls({ "ksdl://scene/subjecthierarchy/item?id=2" }));
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  // The expectation has to be set before the drop. The test also fails if the message never comes.
  QTest::ignoreMessage(QtWarningMsg, DropWarning);
  setup.View.dropEvent(&event);
  // Without items nothing is said (a second warning would fail the test).
  QMimeData files;
  files.setUrls(Urls({ "file:///tmp/a.nrrd" }));
  QDropEvent fileEvent(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QStringList messages;
  QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
  Captured = &messages;
  setup.View.dropEvent(&fileEvent);
  // The previous handler is put back before the check, so a failure that leaves the function early
  // cannot leave the handler pointing at the local list.
  qInstallMessageHandler(previous);
  Captured = nullptr;
  QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
  // Without a scene the warning comes too.
  DropSliceView alone;
  QDropEvent again(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  QTest::ignoreMessage(QtWarningMsg, DropWarning);
  alone.dropEvent(&again);
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::sceneWithoutTheSliceNode()
{
  ViewSetup setup;
  QVERIFY(setup.View.isEnabled());
  QVERIFY(setup.View.renderEnabled());
  QCOMPARE(setup.View.ksdlScene(), setup.Scene.GetPointer());
  QCOMPARE(setup.View.displayableManagerGroup()->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(setup.SliceNode));
  // The same scene keeps the binding.
  setup.View.setKSDLScene(setup.Scene);
  QCOMPARE(setup.View.ksdlSliceNode(), setup.SliceNode);
  vtkNew<vtkKSDLScene> other;
  setup.View.setKSDLScene(other);
  QVERIFY(!setup.View.ksdlSliceNode());
  // The group must let go of the node together with the view, or the displayable managers would go
  // on showing a node of the old scene.
  QVERIFY(!setup.View.displayableManagerGroup()->GetKSDLDisplayableNode());
  QVERIFY(!setup.View.isEnabled());
  // There is still a scene, so rendering stays on although the view is disabled. Only the null
  // scene below turns it off.
  QVERIFY(setup.View.renderEnabled());
  setup.View.setKSDLScene(nullptr);
  QVERIFY(!setup.View.renderEnabled());
  QVERIFY(!setup.View.ksdlScene());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::sameSliceNodeTwice()
{
  ViewSetup setup;
  vtkKSDLDisplayableManagerGroup* group = setup.View.displayableManagerGroup();
  // Unbinding the group behind the view's back shows whether it binds again.
  group->SetKSDLDisplayableNode(nullptr);
  // The view still remembers this node, so the call returns without binding and the group stays
  // empty.
  setup.View.setKSDLSliceNode(setup.SliceNode);
  QVERIFY(!group->GetKSDLDisplayableNode());
  // Null makes the view forget the node. The same node then counts as a change again and reaches
  // the group.
  setup.View.setKSDLSliceNode(nullptr);
  QVERIFY(!setup.View.isEnabled());
  setup.View.setKSDLSliceNode(setup.SliceNode);
  QCOMPARE(group->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(setup.SliceNode));
  QVERIFY(setup.View.isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::batchProcessing()
{
  ViewSetup setup;
  QVERIFY(setup.View.renderEnabled());
  setup.Scene->StartState(vtkKSDLScene::ImportState);
  QVERIFY(!setup.View.renderEnabled());
  setup.Scene->EndState(vtkKSDLScene::ImportState);
  QVERIFY(setup.View.renderEnabled());
  // A scene given while it processes a batch leaves rendering off until the end.
  vtkNew<vtkKSDLScene> busy;
  busy->StartState(vtkKSDLScene::BatchProcessState);
  DropSliceView view;
  view.setKSDLScene(busy);
  QVERIFY(!view.renderEnabled());
  busy->EndState(vtkKSDLScene::BatchProcessState);
  // Rendering comes back although this view has no slice node: the end of the scene's batch is
  // enough.
  QVERIFY(view.renderEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::cursors()
{
  ViewSetup setup;
  QWidget* renderWidget = setup.View.VTKWidget();
  QVERIFY(renderWidget);
  // The cursor has to reach the inner render widget as well as the view, since the render widget
  // covers the area the mouse moves over.
  setup.View.setViewCursor(QCursor(Qt::CrossCursor));
  QCOMPARE(setup.View.cursor().shape(), Qt::CrossCursor);
  QCOMPARE(renderWidget->cursor().shape(), Qt::CrossCursor);
  setup.View.setDefaultViewCursor(QCursor(Qt::PointingHandCursor));
  QCOMPARE(setup.View.VTKWidget()->defaultCursor().shape(), Qt::PointingHandCursor);
  setup.View.unsetViewCursor();
  QCOMPARE(setup.View.cursor().shape(), Qt::ArrowCursor);
  // An arrow even though a default cursor is set.
  QCOMPARE(renderWidget->cursor().shape(), Qt::ArrowCursor);
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::displayableManagers()
{
  vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  ViewSetup setup;
  // Read after the setup has built its view, so whatever a first view registers is already in the
  // count.
  const int registered = factory->GetRegisteredDisplayableManagerCount();
  int crosshairs = 0;
  for (int i = 0; i < registered; ++i)
  {
    crosshairs += factory->GetRegisteredDisplayableManagerName(i) == "vtkKSDLCrosshairDisplayableManager" ? 1 : 0;
  }
  QCOMPARE(crosshairs, 1);
  // A second view registers nothing again.
  qKSDLSliceView second;
  QCOMPARE(factory->GetRegisteredDisplayableManagerCount(), registered);

  vtkNew<vtkCollection> managers;
  setup.View.getDisplayableManagers(managers);
  QCOMPARE(managers->GetNumberOfItems(), setup.View.displayableManagerGroup()->GetDisplayableManagerCount());
  // A lower bound, so that registering further managers elsewhere does not break the test.
  QVERIFY(managers->GetNumberOfItems() >= 6);
  // A null collection must be tolerated. There is nothing to compare, the call only has to return.
  setup.View.getDisplayableManagers(nullptr);
  QVERIFY(setup.View.displayableManagerByClassName("vtkKSDLCrosshairDisplayableManager"));
  QVERIFY(setup.View.displayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  QVERIFY(!setup.View.displayableManagerByClassName("vtkKSDLNoSuchDisplayableManager"));
  QVERIFY(!setup.View.displayableManagerByClassName(nullptr));

  // A manager taken out of the group comes back as a new one of its class.
  vtkKSDLDisplayableManagerGroup* group = setup.View.displayableManagerGroup();
  const int count = group->GetDisplayableManagerCount();
  vtkKSDLAbstractDisplayableManager* ruler = setup.View.displayableManagerByClassName("vtkKSDLRulerDisplayableManager");
  // The pointer is not used again after this, as the group may have held the last reference to the
  // manager.
  group->RemoveDisplayableManager(ruler);
  QVERIFY(!setup.View.displayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  setup.View.addDisplayableManager("vtkKSDLRulerDisplayableManager");
  QCOMPARE(group->GetDisplayableManagerCount(), count);
  QVERIFY(setup.View.displayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  // The new manager goes to the end of the group: with a count of 8, for example, it sits at index
  // 7, wherever the removed one was.
  QCOMPARE(group->GetNthDisplayableManager(count - 1)->GetClassName(), "vtkKSDLRulerDisplayableManager");
  // An unknown class adds nothing.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: unknown displayable manager"));
  setup.View.addDisplayableManager("vtkKSDLNoSuchDisplayableManager");
  QCOMPARE(group->GetDisplayableManagerCount(), count);
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::conversionsWithoutCrosshairManager()
{
  ViewSetup setup;
  // With the crosshair manager: RAS to XYZ and back give the point again.
  const QList<double> ras{ 12.5, -3.0, 7.0 };
  const QList<double> xyz = setup.View.convertRASToXYZ(ras);
  QCOMPARE(xyz.size(), 3);
  const QList<double> back = setup.View.convertXYZToRAS(xyz);
  // The tolerance allows for rounding, since the point goes through a matrix and back through its
  // inverse.
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(qAbs(back[i] - ras[i]) < 1e-6);
  }
  // Short lists give zeros.
  QCOMPARE(setup.View.convertDeviceToXYZ({ 3 }), (QList<double>{ 0.0, 0.0, 0.0 }));
  // Without the crosshair manager, zeros.
  vtkKSDLAbstractDisplayableManager* crosshair =
    setup.View.displayableManagerByClassName("vtkKSDLCrosshairDisplayableManager");
  QVERIFY(crosshair);
  setup.View.displayableManagerGroup()->RemoveDisplayableManager(crosshair);
  QCOMPARE(setup.View.convertRASToXYZ(ras), (QList<double>{ 0.0, 0.0, 0.0 }));
  // The RAS point serves as XYZ input only because it is not zero, so a conversion that passed its
  // input through would be noticed.
  QCOMPARE(setup.View.convertXYZToRAS(ras), (QList<double>{ 0.0, 0.0, 0.0 }));
  QCOMPARE(setup.View.convertDeviceToXYZ({ 10, 20 }), (QList<double>{ 0.0, 0.0, 0.0 }));
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::deprecatedInteractorStyle()
{
  qKSDLSliceView view;
  QTest::ignoreMessage(QtWarningMsg,
    "qKSDLSliceView::sliceViewInteractorStyle is deprecated. Use interactorObserver instead.");
  // The deprecated getter must return the very same object, already attached to the view's
  // interactor, so old callers keep working.
  QCOMPARE(view.sliceViewInteractorStyle(), view.interactorObserver());
  QCOMPARE(view.interactorObserver()->GetInteractor(), view.interactor());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewTester::defaultKeysOfTheToolkitAreIgnored_data()
{
  QTest::addColumn<char>("key");
  // Stereo, wireframe, surface, reset camera, pick, fly to, exit, user.
  for (char key : { '3', 'w', 's', 'r', 'p', 'f', 'e', 'q', 'u', 'j', 't', 'a', 'c' })
  {
    QTest::newRow(QByteArray(1, key).constData()) << key;
  }
}

void qKSDLSliceViewTester::defaultKeysOfTheToolkitAreIgnored()
{
  // The toolkit's own keys (stereo on '3', which turned a view magenta,
  // and the others) do nothing in a slice view.
  QFETCH(char, key);
  qKSDLSliceView view;
  view.resize(120, 100);
  // The keys act on the render window, so the view is really shown and exposed before any event is
  // sent.
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  vtkRenderWindowInteractor* interactor = view.interactor();
  QVERIFY(interactor);
  vtkRenderWindow* window = interactor->GetRenderWindow();
  const int stereo = window->GetStereoRender();
  const int exits = interactor->HasObserver(vtkCommand::ExitEvent);
  // The position 60, 50 is the middle of the 120 x 100 view, so the event falls inside it.
  interactor->SetEventInformation(60, 50, 0, 0, key, 1, QByteArray(1, key).constData());
  // The events come in the order of a real key stroke. VTK's stock interactor style handles its
  // shortcuts on the char event, so leaving that one out would prove nothing.
  interactor->InvokeEvent(vtkCommand::KeyPressEvent);
  interactor->InvokeEvent(vtkCommand::CharEvent);
  interactor->InvokeEvent(vtkCommand::KeyReleaseEvent);
  QCOMPARE(window->GetStereoRender(), stereo);
  QCOMPARE(interactor->HasObserver(vtkCommand::ExitEvent), exits);
  QVERIFY(view.isVisible());
  // The view's own style still gets the keys.
  QVERIFY(view.interactorObserver()->GetInteractor() == interactor);
}

// Supplies main() with a QApplication and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(qKSDLSliceViewTester)
#include "qKSDLSliceViewTest.moc"
