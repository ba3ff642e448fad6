// The bases of the view widgets and the widgets built on them: the
// scene-aware widget and the start-up settings of OpenGL views, the abstract
// view widget, the view controller bar, the slice widget, the slice
// information widget and the 3D widget. Their meta-objects, forms, messages
// and the edge cases of their operations.

#include <qKSDLAbstractViewWidget.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceInformationWidget.h>
#include <qKSDLSliceVerticalControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLSliceWidget_p.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>
#include <qKSDLViewControllerBar.h>
#include <qKSDLViewControllerBar_p.h>
#include <qKSDLWidget.h>

#include "qKSDLViewTestPopup.h"

#include <ctkCoordinatesWidget.h>
#include <ctkDoubleSpinBox.h>
#include <ctkPopupWidget.h>
#include <ctkVTKAbstractView.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <QVTKOpenGLNativeWidget.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolButton>
#include <QWindow>

// Declaring the raw pointers as metatypes lets a QVariant hold them, which the scene tests need
// when they read a recorded signal argument back with value<vtkKSDLScene*>(). That is the
// compile-time half. main() registers the same types by name at run time, so that the signal spies
// can find them from the signature text.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
/// Messages written while the application object did not exist yet.
QList<QPair<QtMsgType, QString>> StartUpMessages;

// Has the shape of a Qt message handler. main() installs it around the two start-up calls alone,
// so the list holds what those calls wrote, in order, and startUpBeforeApplication() reads it much
// later from inside the test run. While it is installed the messages are stored and not printed.
void collectStartUpMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
  StartUpMessages.append(qMakePair(type, text));
}

/// The meta-methods a class adds to its base, as normalized signatures.
QStringList ownMethods(const QMetaObject& metaObject)
{
  QStringList methods;
  // Starting at methodOffset() leaves out what the base classes declare. The order is the one moc
  // writes: signals first, then slots, then invokable methods, each in the order of declaration.
  // The tests compare whole lists, so moving a declaration changes the result just as adding one
  // does.
  for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i)
  {
    methods << QString::fromLatin1(metaObject.method(i).methodSignature());
  }
  return methods;
}

QStringList ownProperties(const QMetaObject& metaObject)
{
  QStringList properties;
  // The offset again skips inherited properties, such as the many that QWidget brings. An empty
  // list therefore means that the class itself declares none.
  for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i)
  {
    properties << QString::fromLatin1(metaObject.property(i).name());
  }
  return properties;
}

// QIcon has no comparison operator, so icons are compared by the pixels they draw at one fixed
// size. An icon whose resource is missing gives a null image, and two null images are equal. Tests
// that compare icons against a resource therefore also check once that the image is not null.
QImage iconImage(const QIcon& icon, QIcon::State state = QIcon::Off)
{
  return icon.pixmap(QSize(16, 16), QIcon::Normal, state).toImage();
}

/// The smallest concrete view widget: a node and an inner widget of the
/// test's choice. Counts the pause and resume calls it receives.
class TestViewWidget : public qKSDLAbstractViewWidget
{
public:
  qKSDLViewControllerBar* controllerWidget() const override { return nullptr; }
  // The base class reaches the node through this virtual call. Leaving Node null is how the tests
  // create the "view node is invalid" case.
  vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override { return this->Node; }
  QWidget* viewWidget() const override { return this->View; }
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* node) override { this->Node = node; }
  // Counts the call and then runs the base implementation by its qualified name, so the real
  // pausing still takes place. The counters show that setRenderPaused() goes through the virtual
  // methods, and how often.
  void pauseRender() override
  {
    ++this->Pauses;
    this->qKSDLAbstractViewWidget::pauseRender();
  }
  void resumeRender() override
  {
    ++this->Resumes;
    this->qKSDLAbstractViewWidget::resumeRender();
  }
  // Node and View are borrowed raw pointers. The test that sets them has to keep the objects alive
  // for as long as this widget uses them.
  vtkKSDLAbstractViewNode* Node = nullptr;
  QWidget* View = nullptr;
  int Pauses = 0;
  int Resumes = 0;
};

/// A bar that hands out its private part.
class TestBar : public qKSDLViewControllerBar
{
public:
  // The private part is reachable from a subclass, so a test can look at the popup widget and the
  // color, for which it uses no accessor of the bar.
  qKSDLViewControllerBarPrivate* priv() const { return this->bar_d_ptr.data(); }
};

/// A slice widget that hands out its private part.
class TestSliceWidget : public qKSDLSliceWidget
{
public:
  qKSDLSliceWidgetPrivate* priv() const { return this->slice_d_ptr.data(); }
};

/// A scene with a layout node and two 3D views shown in the layout, so that
/// either view can be maximized.
struct LayoutScene
{
  // Declared first and so destroyed last: the smart pointers to the nodes let go before the scene
  // does.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLLayoutNode> Layout;
  vtkSmartPointer<vtkKSDLViewNode> First;
  vtkSmartPointer<vtkKSDLViewNode> Second;
  LayoutScene()
  {
    this->Layout = vtkSmartPointer<vtkKSDLLayoutNode>::New();
    this->Scene->AddNode(this->Layout);
    // The logic serves as a node factory. It is given the scene, adds the two view nodes and is
    // detached again before it goes out of scope. The nodes stay in the scene, with the layout
    // names "1" and "2" that threeDWidgetViewNode() later finds as names of the view logic.
    vtkNew<vtkKSDLViewLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->First = maker->AddViewNode("1");
    this->Second = maker->AddViewNode("2");
    maker->SetKSDLScene(nullptr);
    // Both views must be mapped, since a view that is alone in its layout cannot be maximized.
    // barMaximizeButton() and barMaximizeView() unmap the second one to reach exactly that state.
    this->First->SetMappedInLayout(1);
    this->Second->SetMappedInLayout(1);
  }
};

/// The slice node of a layout name, with its composite node, in \a scene.
vtkKSDLSliceNode* addSliceNode(vtkKSDLScene* scene, const char* layoutName)
{
  // The same factory pattern as in LayoutScene: attach, add, detach. The caller gets a plain
  // pointer and does not release it, so the node must be used while the scene is alive.
  vtkNew<vtkKSDLSliceLogic> maker;
  maker->SetKSDLScene(scene);
  vtkKSDLSliceNode* node = maker->AddSliceNode(layoutName);
  maker->SetKSDLScene(nullptr);
  return node;
}

// Lets deferred work finish, such as posted layout and resize events. One round can post further
// events, so it takes three, each followed by a wait of 10 ms that also processes events; a call
// lasts about 30 ms at least.
void settle()
{
  for (int i = 0; i < 3; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}
} // namespace

// QtTest runs the private slots in the order of their declaration, and a slot whose name ends in
// _data fills the table for the slot of the same name without the suffix. A failing QVERIFY or
// QCOMPARE returns from its function at once, so later checks of that slot do not run. Because the
// class with Q_OBJECT lives in a source file, the generated .moc file has to be included at the
// end.
class qKSDLViewBasesTester : public QObject
{
  Q_OBJECT
private slots:
  // scene-aware widget base
  void widgetMetaObject();
  void startUpBeforeApplication();
  void sceneSetOnceAndCleared();
  void sceneSeenBySlotsAndHandedDown();
  void sceneReferenceHeldAndReleased();
  // abstract view widget
  void abstractViewWidgetMetaObject();
  void viewColorAndLabelWithNode();
  void viewColorAndLabelWithoutNode_data();
  void viewColorAndLabelWithoutNode();
  void renderPauseDispatchAndCount();
  // view controller bar
  void barMetaObject();
  void barParts();
  void barMaximizeButton();
  void barMaximizeView();
  void barMaximizeWithoutNode();
  void barPopupAndPanel();
  void barColor_data();
  void barColor();
  void barDestroysItsParts();
  // slice widget
  void sliceWidgetMetaObject();
  void sliceWidgetForm();
  void sliceWidgetSceneObservation();
  void sliceWidgetWrongNodeClearsChildren();
  void sliceWidgetScreenChange();
  void sliceWidgetDevicePixels_data();
  void sliceWidgetDevicePixels();
  void sliceWidgetSliderOrientation_data();
  void sliceWidgetSliderOrientation();
  // slice information widget
  void sliceInformationMetaObject();
  void sliceInformationForm();
  void sliceInformationNodeChoice();
  void sliceInformationRefresh_data();
  void sliceInformationRefresh();
  void sliceInformationEdits();
  void sliceInformationMessages();
  // 3D widget
  void threeDWidgetMetaObject();
  void threeDWidgetLayout();
  void threeDWidgetViewNode();
  void threeDWidgetRefusals();
  void threeDWidgetPassThroughs();
};

// Scene-aware widget base -------------------------------------------------------

void qKSDLViewBasesTester::widgetMetaObject()
{
  // Signal first, then the slot, then the invokable methods. Scripts and string-based connections
  // find members through these signatures, so a renamed parameter type breaks them at run time
  // without a compile error.
  QCOMPARE(ownMethods(qKSDLWidget::staticMetaObject),
    QStringList({ "ksdlSceneChanged(vtkKSDLScene*)", "setKSDLScene(vtkKSDLScene*)", "ksdlScene()",
      "preInitializeApplication()", "postInitializeApplication()", "pixmapFromIcon(QIcon)" }));
  QVERIFY(ownProperties(qKSDLWidget::staticMetaObject).isEmpty());
  const QMetaObject& metaObject = qKSDLWidget::staticMetaObject;
  QCOMPARE(metaObject.method(metaObject.indexOfSignal("ksdlSceneChanged(vtkKSDLScene*)")).methodType(),
    QMetaMethod::Signal);
  QCOMPARE(metaObject.method(metaObject.indexOfSlot("setKSDLScene(vtkKSDLScene*)")).access(), QMetaMethod::Public);
  // not a meta-method
  QCOMPARE(metaObject.indexOfMethod("safeQStringFromUtf8Ptr(const char*)"), -1);

  // the static pixmap helper called by name
  QPixmap red(8, 8);
  red.fill(Qt::red);
  qKSDLWidget widget;
  // Starts as a null pixmap, so the size check below also proves that the return value was written
  // by the call.
  QPixmap result;
  QVERIFY(
    QMetaObject::invokeMethod(&widget, "pixmapFromIcon", Q_RETURN_ARG(QPixmap, result), Q_ARG(QIcon, QIcon(red))));
  QCOMPARE(result.size(), QSize(8, 8));
  QCOMPARE(result.toImage().pixelColor(2, 2), QColor(Qt::red));
}

// Checks what main() left behind before the application object existed. The slot does no set-up
// itself and depends on the message list and on the global Qt settings made there.
void qKSDLViewBasesTester::startUpBeforeApplication()
{
  // main() ran preInitializeApplication() with TARNEL_OPENGL_PROFILE=LeGaCy
  // before the application object existed
  QCOMPARE(StartUpMessages.size(), 1);
  // One critical message and no more: the unknown profile is reported, and the start-up then goes
  // on to set the format and the attributes checked below.
  QCOMPARE(StartUpMessages[0].first, QtCriticalMsg);
  QCOMPARE(StartUpMessages[0].second,
    QString("Invalid OpenGL profile option 'legacy' set in TARNEL_OPENGL_PROFILE. Valid options are: 'default', 'no', "
            "'core', 'compatibility'."));
  // After an unknown profile the default format still carries the profile that the VTK widget
  // proposes for a view without stereo, which is what the argument false asks for. Multisampling
  // is off, with 0 samples.
  const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  QCOMPARE(format.profile(), QVTKOpenGLNativeWidget::defaultFormat(false).profile());
  QCOMPARE(format.samples(), 0);
  QVERIFY(!format.stereo());
  // Qt reads these attributes while the application object is being created, so they have to be in
  // place before main() constructs QApplication. Setting them afterwards would come too late.
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

void qKSDLViewBasesTester::sceneSetOnceAndCleared()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLWidget widget;
  // The spy records each emission with its arguments: spy[0][0] is the first argument of the first
  // emission, spy[1][0] that of the second.
  QSignalSpy spy(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  widget.setKSDLScene(scene);
  // Setting the scene that is already set must not emit again, hence one recorded signal after two
  // calls. Without that check, connected widgets would handle an unchanged scene once more.
  widget.setKSDLScene(scene);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy[0][0].value<vtkKSDLScene*>(), scene.GetPointer());
  QCOMPARE(widget.ksdlScene(), scene.GetPointer());
  widget.setKSDLScene(nullptr);
  QCOMPARE(spy.count(), 2);
  QCOMPARE(spy[1][0].value<vtkKSDLScene*>(), static_cast<vtkKSDLScene*>(nullptr));
  QVERIFY(!widget.ksdlScene());
  // null again: nothing
  widget.setKSDLScene(nullptr);
  QCOMPARE(spy.count(), 2);
}

// Shows how a scene travels through nested widgets. Each level is connected to the next by hand,
// from the changed signal to the setter, and since the objects live in one thread the connections
// are direct: the grandchild has the scene before the container's setter returns.
void qKSDLViewBasesTester::sceneSeenBySlotsAndHandedDown()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLWidget container;
  auto* child = new qKSDLWidget(&container);
  auto* grandchild = new qKSDLWidget(child);
  QVERIFY(connect(&container, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), child, SLOT(setKSDLScene(vtkKSDLScene*))));
  QVERIFY(connect(child, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), grandchild, SLOT(setKSDLScene(vtkKSDLScene*))));
  vtkKSDLScene* seenByContainer = nullptr;
  vtkKSDLScene* seenByGrandchild = nullptr;
  // The lambdas ask the widget for its scene and ignore the signal's argument. They would see the
  // old scene if the setter emitted first and stored afterwards.
  connect(&container, &qKSDLWidget::ksdlSceneChanged, [&]() { seenByContainer = container.ksdlScene(); });
  connect(grandchild, &qKSDLWidget::ksdlSceneChanged, [&]() { seenByGrandchild = grandchild->ksdlScene(); });
  container.setKSDLScene(scene);
  // the scene is stored before the signal, all the way down, in one call
  QCOMPARE(seenByContainer, scene.GetPointer());
  QCOMPARE(child->ksdlScene(), scene.GetPointer());
  QCOMPARE(seenByGrandchild, scene.GetPointer());
  // Null takes the same way down. The grandchild's lambda runs again and overwrites the pointer it
  // had stored, which is why seenByGrandchild ends up null.
  container.setKSDLScene(nullptr);
  QVERIFY(!grandchild->ksdlScene());
  QVERIFY(!seenByGrandchild);
}

// The widget holds exactly one reference to its scene: one more while it is set, back to the
// earlier count when another scene replaces it or the widget is destroyed.
void qKSDLViewBasesTester::sceneReferenceHeldAndReleased()
{
  vtkNew<vtkKSDLScene> scene;
  // Taken as the base count for both scenes. The second one is created in the same way, so it
  // starts from the same number and can be compared with it too.
  const int before = scene->GetReferenceCount();
  auto* widget = new qKSDLWidget;
  QSignalSpy spy(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  widget->setKSDLScene(scene);
  QCOMPARE(scene->GetReferenceCount(), before + 1);
  vtkNew<vtkKSDLScene> other;
  widget->setKSDLScene(other);
  QCOMPARE(scene->GetReferenceCount(), before);
  QCOMPARE(other->GetReferenceCount(), before + 1);
  // The spy outlives the widget and keeps its records, so the count of 2 below covers the two
  // setter calls and shows that the destructor emitted nothing.
  delete widget;
  QCOMPARE(other->GetReferenceCount(), before);
  // released without a signal
  QCOMPARE(spy.count(), 2);
}

// Abstract view widget ------------------------------------------------------------

void qKSDLViewBasesTester::abstractViewWidgetMetaObject()
{
  // The pause and resume methods are slots and can be called by name, which
  // renderPauseDispatchAndCount() makes use of. The getters appear as invokable methods after
  // them.
  QCOMPARE(ownMethods(qKSDLAbstractViewWidget::staticMetaObject),
    QStringList({ "setKSDLAbstractViewNode(vtkKSDLAbstractViewNode*)", "setRenderPaused(bool)", "pauseRender()",
      "resumeRender()", "controllerWidget()", "ksdlAbstractViewNode()", "logic()", "viewWidget()", "viewLabel()",
      "setViewLabel(QString)", "viewColor()", "setViewColor(QColor)" }));
  QCOMPARE(ownProperties(qKSDLAbstractViewWidget::staticMetaObject), QStringList({ "viewLabel", "viewColor" }));
  for (const char* name : { "viewLabel", "viewColor" })
  {
    // An unknown name gives index -1 and an invalid property, for which isWritable() is false. The
    // loop therefore also fails when a property has gone.
    const QMetaProperty property = qKSDLAbstractViewWidget::staticMetaObject.property(
      qKSDLAbstractViewWidget::staticMetaObject.indexOfProperty(name));
    QVERIFY(property.isWritable());
    QVERIFY(!property.hasNotifySignal());
  }
  TestViewWidget widget;
  // The test class does not override logic(), so this is the base class's answer: a view widget
  // without a logic of its own returns null.
  QVERIFY(!widget.logic());
}

void qKSDLViewBasesTester::viewColorAndLabelWithNode()
{
  vtkNew<vtkKSDLViewNode> node;
  node->SetLayoutColor(1.0, 0.5, 0.0);
  // The label holds the two UTF-8 bytes of one accented letter. Read as Latin-1 they would become
  // two characters, so the comparison below shows that the node's text is taken as UTF-8.
  node->SetLayoutLabel("R\xc3\xa9");
  TestViewWidget widget;
  widget.setKSDLAbstractViewNode(node);
  const QColor orange = widget.viewColor();
  QCOMPARE(orange, QColor::fromRgbF(1.0, 0.5, 0.0));
  // Shows that the channel does not pass through 8 bits. QColor stores 16 bits per channel, so 0.5
  // becomes 32768 / 65535, about 0.500008 and well inside the tolerance. From 8 bits it would be
  // 127 / 255 or 128 / 255, about 0.002 away from 0.5.
  QVERIFY(qAbs(orange.greenF() - 0.5) < 1e-4);
  QCOMPARE(orange.red(), 255);
  QCOMPARE(orange.blue(), 0);
  QCOMPARE(orange.alpha(), 255);
  QCOMPARE(widget.viewLabel(), QString::fromUtf8("R\xc3\xa9"));
  // through the properties as well
  QCOMPARE(widget.property("viewLabel").toString(), QString::fromUtf8("R\xc3\xa9"));

  // The half-transparent alpha is given on purpose. The node stores three components, so alpha is
  // lost on the way and the color read back is opaque, with alpha 255.
  widget.setViewColor(QColor::fromRgbF(0.0, 0.0, 1.0, 0.5));
  // Starts outside the valid range of 0 to 1, so a component that GetLayoutColor() did not write
  // would be noticed.
  double color[3] = { -1.0, -1.0, -1.0 };
  node->GetLayoutColor(color);
  QCOMPARE(color[0], 0.0);
  QCOMPARE(color[1], 0.0);
  QCOMPARE(color[2], 1.0);
  QCOMPARE(widget.viewColor(), QColor(0, 0, 255));
  QCOMPARE(widget.viewColor().alpha(), 255);

  // The literal is split in two because a hexadecimal escape takes every hex digit that follows.
  // Written in one piece, the digit 1 would be read as part of the escape and not as the character
  // after the letter.
  widget.setViewLabel(QString::fromUtf8("\xc3\xbc"
                                        "1"));
  QCOMPARE(QByteArray(node->GetLayoutLabel()), QByteArray("\xc3\xbc"
                                                          "1"));
  widget.setProperty("viewLabel", QString("B"));
  QCOMPARE(QByteArray(node->GetLayoutLabel()), QByteArray("B"));
}

void qKSDLViewBasesTester::viewColorAndLabelWithoutNode_data()
{
  // One row for each operation together with the warning it must write. The text begins with the
  // full signature of the function, so a change of parameters, constness or virtual shows up in
  // the message as well.
  QTest::addColumn<QString>("operation");
  QTest::addColumn<QString>("message");
  QTest::newRow("viewLabel")
    << "viewLabel"
    << "virtual QString qKSDLAbstractViewWidget::viewLabel() const  failed: view node is invalid";
  QTest::newRow("setViewLabel")
    << "setViewLabel"
    << "virtual void qKSDLAbstractViewWidget::setViewLabel(const QString &)  failed: view node is invalid";
  QTest::newRow("viewColor")
    << "viewColor"
    << "virtual QColor qKSDLAbstractViewWidget::viewColor() const  failed: view node is invalid";
  QTest::newRow("setViewColor")
    << "setViewColor"
    << "virtual void qKSDLAbstractViewWidget::setViewColor(const QColor &)  failed: view node is invalid";
}

// Runs one operation per row on a widget whose node is null. The getters return a fallback value
// and the setters do nothing, and each writes its warning exactly as listed in the table.
void qKSDLViewBasesTester::viewColorAndLabelWithoutNode()
{
  QFETCH(QString, operation);
  QFETCH(QString, message);
  TestViewWidget widget;
  // Has to come before the call. It hides the expected message and also makes the test fail if
  // that message does not arrive, so for the two setters this line is the whole check.
  QTest::ignoreMessage(QtWarningMsg, message.toUtf8().constData());
  if (operation == "viewLabel")
  {
    const QString label = widget.viewLabel();
    // Empty but not null: the getter returns a real empty string, a difference that QString keeps
    // and that isEmpty() alone would not show.
    QVERIFY(label.isEmpty());
    QVERIFY(!label.isNull());
  }
  else if (operation == "setViewLabel")
  {
    widget.setViewLabel("A");
  }
  else if (operation == "viewColor")
  {
    const QColor gray = widget.viewColor();
    // The fallback color is an opaque mid gray and not an invalid color, so callers can paint with
    // it.
    QCOMPARE(gray, QColor(127, 127, 127));
    QCOMPARE(gray.alpha(), 255);
  }
  else
  {
    widget.setViewColor(Qt::red);
  }
}

// Looks at two things: that setRenderPaused() calls pauseRender() for true and resumeRender() for
// false, and that a VTK view keeps a count of its pauses, so that nested pauses need as many
// resumes.
void qKSDLViewBasesTester::renderPauseDispatchAndCount()
{
  // an inner view that is no VTK view: pausing is a no-op
  TestViewWidget plain;
  QWidget inner;
  plain.View = &inner;
  plain.setRenderPaused(true);
  plain.setRenderPaused(false);
  // One resume more than there were pauses. With a plain widget as the inner view there is nothing
  // to count, so the extra call passes without effect and just the call counters move, to 1 and 2.
  plain.setRenderPaused(false);
  QCOMPARE(plain.Pauses, 1);
  QCOMPARE(plain.Resumes, 2);

  // a VTK view counts its pauses
  TestViewWidget counted;
  // Supplies a real VTK view. The view belongs to this widget and is merely lent to the test
  // widget, which then pauses it from outside.
  qKSDLThreeDWidget owner;
  counted.View = owner.threeDView();
  ctkVTKAbstractView* view = owner.threeDView();
  QVERIFY(!view->isRenderPaused());
  counted.setRenderPaused(true);
  counted.setRenderPaused(true);
  // The pauses now stand at 2 - 1 = 1, so the view is still paused. The next resume brings them to
  // 0 and rendering is allowed again.
  counted.setRenderPaused(false);
  QVERIFY(view->isRenderPaused());
  counted.setRenderPaused(false);
  QVERIFY(!view->isRenderPaused());
  QCOMPARE(counted.Pauses, 2);
  QCOMPARE(counted.Resumes, 2);

  // through the meta-object as the layout manager's scripts may
  QVERIFY(QMetaObject::invokeMethod(&owner, "setRenderPaused", Q_ARG(bool, true)));
  QVERIFY(view->isRenderPaused());
  // Pausing through one method and resuming through the other works because both end in the same
  // counter of the view.
  QVERIFY(QMetaObject::invokeMethod(&owner, "resumeRender"));
  QVERIFY(!view->isRenderPaused());
}

// View controller bar --------------------------------------------------------------

void qKSDLViewBasesTester::barMetaObject()
{
  // The first four are slots, the rest invokable getters. A declaration that becomes a signal
  // would move to the front of the list, and the loop at the end of this slot rules signals out
  // separately.
  QCOMPARE(ownMethods(qKSDLViewControllerBar::staticMetaObject),
    QStringList({ "maximizeView()", "setShowMaximizeViewButton(bool)", "updateWidgetFromKSDLView()",
      "setLayoutBehavior(LayoutBehavior)", "barLayout()", "barWidget()", "pinButton()", "viewLabel()" }));
  const QMetaObject& metaObject = qKSDLViewControllerBar::staticMetaObject;
  // A protected slot is still part of the meta-object. Subclasses can override it, and connections
  // made by name can reach it although outside code cannot call it directly.
  QCOMPARE(metaObject.method(metaObject.indexOfSlot("updateWidgetFromKSDLView()")).access(), QMetaMethod::Protected);
  QCOMPARE(ownProperties(metaObject), QStringList({ "showMaximizeViewButton" }));
  const QMetaProperty property = metaObject.property(metaObject.indexOfProperty("showMaximizeViewButton"));
  QVERIFY(property.isDesignable());
  QVERIFY(property.isScriptable());
  QVERIFY(property.isStored());
  QVERIFY(!property.hasNotifySignal());
  // The numbers of the two behaviours are pinned, with Popup at zero. A new bar starts in that
  // behaviour, as barPopupAndPanel() shows.
  QCOMPARE(int(qKSDLViewControllerBar::Popup), 0);
  QCOMPARE(int(qKSDLViewControllerBar::Panel), 1);
  // no signals of its own
  for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i)
  {
    QVERIFY(metaObject.method(i).methodType() != QMetaMethod::Signal);
  }
}

// Walks through a newly made bar from the outside in: the private object, the vertical layout with
// the bar widget, the row of pin button, label and maximize button, and the popup, which is not in
// any layout yet.
void qKSDLViewBasesTester::barParts()
{
  TestBar bar;
  qKSDLViewControllerBarPrivate* d = bar.priv();
  // The private part is a QObject child of the bar, so it is destroyed along with it.
  // barDestroysItsParts() relies on this.
  QCOMPARE(d->parent(), static_cast<QObject*>(&bar));

  QWidget* barWidget = bar.barWidget();
  QCOMPARE(barWidget->objectName(), QString("BarWidget"));
  QVERIFY(barWidget->autoFillBackground());
  QCOMPARE(barWidget->parentWidget(), static_cast<QWidget*>(&bar));

  auto* controllerLayout = qobject_cast<QVBoxLayout*>(bar.layout());
  QVERIFY(controllerLayout);
  QCOMPARE(controllerLayout->spacing(), 2);
  QCOMPARE(controllerLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  QCOMPARE(controllerLayout->indexOf(barWidget), 0);
  // The bar widget is the single item. The popup joins the layout at index 1 when the behaviour
  // changes to Panel and leaves it again afterwards.
  QCOMPARE(controllerLayout->count(), 1);

  auto* barLayout = qobject_cast<QHBoxLayout*>(bar.barLayout());
  QVERIFY(barLayout);
  QCOMPARE(barWidget->layout(), static_cast<QLayout*>(barLayout));
  QCOMPARE(barLayout->spacing(), 2);
  QCOMPARE(barLayout->contentsMargins().top(), 0);
  QCOMPARE(barLayout->contentsMargins().bottom(), 0);
  // left and right at the style's default
  QCOMPARE(barLayout->contentsMargins().left(),
    barWidget->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, barWidget));
  QCOMPARE(barLayout->contentsMargins().right(),
    barWidget->style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, barWidget));
  // Guards the two comparisons above: with a style margin of 0 they would also pass for a layout
  // whose four margins had been set to zero.
  QVERIFY(barLayout->contentsMargins().left() > 0);

  QToolButton* pin = bar.pinButton();
  QCOMPARE(pin->objectName(), QString("PinButton"));
  QVERIFY(pin->isCheckable());
  QVERIFY(pin->autoRaise());
  // The icon follows the checked state: the On image is the pushed-in pin and the Off image the
  // pin pulled out. The images are compared per state, so swapped files would be found.
  QCOMPARE(iconImage(pin->icon(), QIcon::On), iconImage(QIcon(":/Icons/PushPinIn.png")));
  QCOMPARE(iconImage(pin->icon(), QIcon::Off), iconImage(QIcon(":/Icons/PushPinOut.png")));
  // Without this check a missing resource would give null images on both sides, and the
  // comparisons would pass.
  QVERIFY(!iconImage(QIcon(":/Icons/PushPinIn.png")).isNull());

  QLabel* label = bar.viewLabel();
  QCOMPARE(label->objectName(), QString("ViewLabel"));
  QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  QCOMPARE(label->styleSheet(), QString("color: black; background-color: transparent;"));
  // Room for two wide letters is the lower limit, so a short view name does not make the label
  // narrower than that and labels of one or two letters line up between bars.
  QCOMPARE(label->minimumWidth(), label->fontMetrics().horizontalAdvance("XX"));

  auto* maximize = bar.findChild<QToolButton*>("MaximizeViewButton");
  QVERIFY(maximize);
  QCOMPARE(maximize->toolTip(), QString("Maximize/restore view"));
  QVERIFY(maximize->autoRaise());
  QCOMPARE(iconImage(maximize->icon()), iconImage(QIcon(":Icons/ViewMaximize.png")));
  QVERIFY(!iconImage(QIcon(":Icons/ViewMaximize.png")).isNull());
  QVERIFY(!iconImage(QIcon(":Icons/ViewRestore.png")).isNull());

  // pin, label, maximize button, then a fixed spacing of 5
  QCOMPARE(barLayout->count(), 4);
  QCOMPARE(barLayout->itemAt(0)->widget(), static_cast<QWidget*>(pin));
  QCOMPARE(barLayout->itemAt(1)->widget(), static_cast<QWidget*>(label));
  QCOMPARE(barLayout->itemAt(2)->widget(), static_cast<QWidget*>(maximize));
  QSpacerItem* spacer = barLayout->itemAt(3)->spacerItem();
  QVERIFY(spacer);
  QCOMPARE(spacer->sizeHint().width(), 5);
  QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

  ctkPopupWidget* popup = d->PopupWidget;
  QVERIFY(popup);
  QCOMPARE(popup->parentWidget(), static_cast<QWidget*>(&bar));
  // The popup does not open by itself; it opens when the pointer enters the pin button or the pin
  // is pressed. Closing is left to its automatic hiding, as barPopupAndPanel() shows.
  QVERIFY(!popup->autoShow());
  QVERIFY(popup->autoHide());
  QCOMPARE(popup->orientation(), Qt::Orientations(Qt::Vertical));
  QCOMPARE(popup->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
  QCOMPARE(popup->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
  QVERIFY(!d->color().isValid());
  // The flag is on from the start although the button is hidden for lack of a view node. It
  // permits the button but does not force it to appear.
  QVERIFY(bar.showMaximizeViewButton());
}

// Two conditions decide whether the button shows: the flag must be on and the view node must be
// one that can be maximized. The steps below switch one condition at a time and end with the node
// being destroyed.
void qKSDLViewBasesTester::barMaximizeButton()
{
  LayoutScene layout;
  qKSDLViewControllerBar bar;
  auto* maximize = bar.findChild<QToolButton*>("MaximizeViewButton");
  // without a view node: hidden, even when asked to show
  bar.setShowMaximizeViewButton(true);
  // The bar is not shown in this test, so isVisible() would be false whatever happens. isHidden()
  // tells whether the button itself was hidden, and it is used here for that reason.
  QVERIFY(maximize->isHidden());
  QVERIFY(!bar.ksdlViewNode());

  bar.setKSDLViewNode(layout.First);
  QCOMPARE(bar.ksdlViewNode(), static_cast<vtkKSDLAbstractViewNode*>(layout.First));
  QVERIFY(!maximize->isHidden());
  QCOMPARE(maximize->toolTip(), QString("Maximize view"));
  QCOMPARE(iconImage(maximize->icon()), iconImage(QIcon(":Icons/ViewMaximize.png")));

  // the flag hides it whatever the node says; back on, the node decides
  bar.setProperty("showMaximizeViewButton", false);
  QVERIFY(!bar.showMaximizeViewButton());
  QVERIFY(maximize->isHidden());
  bar.setShowMaximizeViewButton(true);
  QVERIFY(!maximize->isHidden());

  // a view alone in its layout cannot be maximized: the node's modified
  // event refreshes the button
  layout.Second->SetMappedInLayout(0);
  // Unmapping the second view does not touch the node this bar watches, so the test raises the
  // first node's modified event itself to make the bar look again.
  layout.First->Modified();
  QVERIFY(maximize->isHidden());
  // Setting the flag again makes the bar evaluate the node anew. The view is still alone in the
  // layout, so the button stays hidden.
  bar.setShowMaximizeViewButton(true);
  QVERIFY(maximize->isHidden());
  layout.Second->SetMappedInLayout(1);
  layout.First->Modified();
  QVERIFY(!maximize->isHidden());

  // the node held weakly: when it goes, the bar acts as without one
  auto loose = vtkSmartPointer<vtkKSDLViewNode>::New();
  bar.setKSDLViewNode(loose);
  // The one reference is the test's own smart pointer. If the bar held one too, the count would be
  // 2 and the node would survive the next line.
  QCOMPARE(loose->GetReferenceCount(), 1);
  loose = nullptr;
  QVERIFY(!bar.ksdlViewNode());
  bar.setShowMaximizeViewButton(true);
  QVERIFY(maximize->isHidden());
}

// The button is a toggle on the layout node: a click adds the view to the maximized ones, the next
// click takes it out. The icon and tooltip change later, when the view node reports a
// modification, so the test raises that event after each click.
void qKSDLViewBasesTester::barMaximizeView()
{
  LayoutScene layout;
  qKSDLViewControllerBar bar;
  bar.setKSDLViewNode(layout.First);
  auto* maximize = bar.findChild<QToolButton*>("MaximizeViewButton");
  maximize->click();
  QCOMPARE(layout.Layout->GetNumberOfMaximizedViewNodes(), 1);
  QCOMPARE(layout.Layout->GetMaximizedViewNode(0), static_cast<vtkKSDLNode*>(layout.First));
  // the button follows when the view node reports its modification
  layout.First->Modified();
  QCOMPARE(maximize->toolTip(), QString("Restore view layout"));
  QCOMPARE(iconImage(maximize->icon()), iconImage(QIcon(":Icons/ViewRestore.png")));

  maximize->click();
  // The same button with the same handler now restores the layout: the handler looks at the
  // present state and not at which icon is shown.
  QCOMPARE(layout.Layout->GetNumberOfMaximizedViewNodes(), 0);
  layout.First->Modified();
  QCOMPARE(maximize->toolTip(), QString("Maximize view"));
  QCOMPARE(iconImage(maximize->icon()), iconImage(QIcon(":Icons/ViewMaximize.png")));

  // a view that cannot be maximized: nothing
  layout.Second->SetMappedInLayout(0);
  bar.maximizeView();
  QCOMPARE(layout.Layout->GetNumberOfMaximizedViewNodes(), 0);

  // a view node of no layout: nothing
  vtkNew<vtkKSDLViewNode> loose;
  // This node was not added to any scene, so there is no layout node in which it could be
  // maximized. Unlike the call without a node, this one is not expected to write a message.
  bar.setKSDLViewNode(loose);
  QVERIFY(maximize->isHidden());
  bar.maximizeView();
  QCOMPARE(layout.Layout->GetNumberOfMaximizedViewNodes(), 0);
}

// Here the missing node is reported as critical, whereas setShowMaximizeViewButton() accepts the
// same state quietly. One expected message is used up by one call, so it is announced again before
// the second call, which goes through the meta-object.
void qKSDLViewBasesTester::barMaximizeWithoutNode()
{
  qKSDLViewControllerBar bar;
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLViewControllerBar::maximizeView() : Invalid view node.");
  bar.maximizeView();
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLViewControllerBar::maximizeView() : Invalid view node.");
  QVERIFY(QMetaObject::invokeMethod(&bar, "maximizeView"));
}

// Plays through both behaviours on a bar that is really on the screen, since popup visibility and
// window types have no meaning otherwise. The order matters: each phase leaves the popup closed or
// docked, and the next phase starts from there.
void qKSDLViewBasesTester::barPopupAndPanel()
{
  TestBar bar;
  ctkPopupWidget* popup = bar.priv()->PopupWidget;
  bar.resize(300, 30);
  bar.show();
  QVERIFY(QTest::qWaitForWindowExposed(&bar));
  QVERIFY(!popup->isVisible());
  // In popup behaviour the popup is a top-level window of tooltip type. In Panel it turns into an
  // ordinary child widget, and the same property is checked there.
  QCOMPARE(popup->windowType(), Qt::ToolTip);

  // a new bar is in popup behaviour: its popup hides by itself
  QVERIFY(popup->isActive());
  QVERIFY(popup->autoHide());
  QVERIFY(!popup->autoShow());

  // the pointer entering the pin button opens the popup, leaving closes it
  QEvent enter(QEvent::Enter);
  // sendEvent() delivers at once, through the event filters on the button, so the popup can be
  // checked right after the call. The event objects live on the stack and are used again further
  // down.
  QApplication::sendEvent(bar.pinButton(), &enter);
  QVERIFY(popup->isVisible());
  // The pointer is moved well clear of the bar, 400 pixels past its right and lower edges.
  // Automatic hiding takes the position of the pointer into account, so a pointer resting over the
  // bar could keep the popup open.
  QCursor::setPos(bar.mapToGlobal(QPoint(bar.width() + 400, bar.height() + 400)));
  QEvent leaveBar(QEvent::Leave);
  QApplication::sendEvent(&bar, &leaveBar);
  // Closing does not happen within the call, so the check is repeated while events are processed,
  // until it holds or the time limit is reached.
  QTRY_VERIFY(!popup->isVisible());
  // other events and other objects do not
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(bar.pinButton(), &leave);
  QApplication::sendEvent(bar.viewLabel(), &enter);
  QVERIFY(!popup->isVisible());
  // pinning shows it
  bar.pinButton()->setChecked(true);
  QVERIFY(popup->isVisible());
  bar.pinButton()->setChecked(false);
  // Unpinning alone is not relied on to close the popup, so it is closed by hand and the next
  // phase starts from a known state.
  popup->hidePopup();

  // panel: the popup becomes a plain child under the bar, shown for good
  bar.setLayoutBehavior(qKSDLViewControllerBar::Panel);
  QVERIFY(bar.pinButton()->isHidden());
  QVERIFY(!popup->isActive());
  QVERIFY(!popup->autoShow());
  QVERIFY(!popup->autoHide());
  QCOMPARE(popup->windowType(), Qt::Widget);
  // Index 1 is directly below the bar widget, which keeps index 0.
  QCOMPARE(bar.layout()->indexOf(popup), 1);
  settle();
  QVERIFY(popup->isVisible());
  // Created once the popup is already shown, so the count starts at 0. The pointer entering the
  // pin button then has to leave it there, which shows that the button no longer opens anything in
  // Panel.
  QSignalSpy opened(popup, SIGNAL(popupOpened(bool)));
  QApplication::sendEvent(bar.pinButton(), &enter);
  QCOMPARE(opened.count(), 0);

  // back to popup
  bar.setLayoutBehavior(qKSDLViewControllerBar::Popup);
  QVERIFY(!bar.pinButton()->isHidden());
  QVERIFY(popup->isActive());
  QVERIFY(popup->autoHide());
  QVERIFY(!popup->autoShow());
  QCOMPARE(popup->windowType(), Qt::ToolTip);
  // Index -1 means that the popup has left the layout. If it stayed there while being a window of
  // its own, the layout would still reserve a place for it.
  QCOMPARE(bar.layout()->indexOf(popup), -1);
  // Closed first, so that the popup seen after the next enter event was really opened by that
  // event.
  popup->hidePopup();
  QApplication::sendEvent(bar.pinButton(), &enter);
  QVERIFY(popup->isVisible());
  popup->hidePopup();
}

void qKSDLViewBasesTester::barColor_data()
{
  QTest::addColumn<QColor>("color");
  // Seven HSV values, one for each gradient stop in order. Each is the color's value times a fixed
  // factor, cut to an integer and limited to 255. The first factor is just under 1.5: 120 gives
  // 179, while 240 would give about 358 and becomes 255. The last is just under 0.8: 191 from 240,
  // 95 from 120, 202 from 255 and 2 from 3.
  QTest::addColumn<QList<int>>("values");
  // value 240: each stop at its factor, the first clamped to 255
  QTest::newRow("full") << QColor::fromHsv(120, 200, 240) << QList<int>({ 255, 224, 213, 255, 246, 253, 191 });
  // value 120: half of each factor, truncated
  QTest::newRow("half") << QColor::fromHsv(30, 100, 120) << QList<int>({ 179, 112, 106, 127, 123, 126, 95 });
  // value 255: every stop above 255 clamped
  QTest::newRow("white") << QColor::fromHsv(0, 0, 255) << QList<int>({ 255, 238, 226, 255, 255, 255, 202 });
  // dark: near black
  QTest::newRow("dark") << QColor::fromHsv(200, 50, 3) << QList<int>({ 4, 2, 2, 3, 3, 3, 2 });
}

// Sets the color on the private part and takes the resulting palette apart: the same gradient in
// each color group, its direction, and its seven stops with position, value, opacity and hue.
void qKSDLViewBasesTester::barColor()
{
  QFETCH(QColor, color);
  QFETCH(QList<int>, values);
  TestBar bar;
  bar.priv()->setColor(color);
  QCOMPARE(bar.priv()->color(), color);
  const QPalette palette = bar.barWidget()->palette();
  // Runs parallel to the value list of the row: positions[i] belongs to values[i].
  const double positions[] = { 0.0, 0.15, 0.24, 0.65, 0.71, 0.85, 1.0 };
  // Each group is checked because Qt picks one by the state of the window and the widget. A bar
  // with the gradient in the active group alone would change its look on losing the focus or being
  // disabled.
  for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
  {
    const QBrush window = palette.brush(group, QPalette::Window);
    const QGradient* gradient = window.gradient();
    // A brush that is not a gradient returns null here, so the test stops before it uses the
    // pointer.
    QVERIFY(gradient);
    QCOMPARE(gradient->type(), QGradient::LinearGradient);
    // In this mode the coordinates run from 0 to 1 over the painted widget. The line from (0, 0)
    // to (0, 1) therefore goes from top to bottom at any bar height, without being set again on a
    // resize.
    QCOMPARE(gradient->coordinateMode(), QGradient::StretchToDeviceMode);
    // The cast is valid because the type was checked above.
    const auto* linear = static_cast<const QLinearGradient*>(gradient);
    QCOMPARE(linear->start(), QPointF(0.0, 0.0));
    QCOMPARE(linear->finalStop(), QPointF(0.0, 1.0));
    const QGradientStops stops = gradient->stops();
    QCOMPARE(stops.size(), 7);
    for (int i = 0; i < 7; ++i)
    {
      QCOMPARE(stops[i].first, positions[i]);
      QCOMPARE(stops[i].second.value(), values[i]);
      QCOMPARE(stops[i].second.alpha(), 255);
      // Hue means something only for a color that is neither gray nor black. The "white" row has
      // saturation 0, so its stops are left out of the hue check.
      if (color.saturation() > 0 && values[i] > 0)
      {
        QCOMPARE(stops[i].second.hsvHue(), color.hsvHue());
      }
    }
    QCOMPARE(palette.brush(group, QPalette::Text).color(), QColor(Qt::black));
    QCOMPARE(palette.brush(group, QPalette::Text).style(), Qt::SolidPattern);
  }
}

// The QPointers turn null when their objects are destroyed, so they can be asked after the
// deletion, when the plain pointers would dangle.
void qKSDLViewBasesTester::barDestroysItsParts()
{
  auto* bar = new TestBar;
  QPointer<ctkPopupWidget> popup = bar->priv()->PopupWidget;
  QPointer<QWidget> barWidget = bar->barWidget();
  QPointer<QToolButton> pin = bar->pinButton();
  QPointer<qKSDLViewControllerBarPrivate> d = bar->priv();
  LayoutScene layout;
  // Gives the bar a node to observe. The last line of this slot raises that node's event after the
  // bar is gone, and an observation that had survived would then call into a destroyed object.
  bar->setKSDLViewNode(layout.First);
  delete bar;
  QVERIFY(!popup);
  QVERIFY(!barWidget);
  QVERIFY(!pin);
  QVERIFY(!d);
  // the node no longer observed
  layout.First->Modified();
}

// Slice widget ----------------------------------------------------------------------

void qKSDLViewBasesTester::sliceWidgetMetaObject()
{
  // setKSDLScene() is listed although the base class has it as well, because the override is
  // declared as a slot again. The lookup by name then finds the version of the most derived class.
  QCOMPARE(ownMethods(qKSDLSliceWidget::staticMetaObject),
    QStringList({ "nodeAboutToBeEdited(vtkKSDLNode*)", "setKSDLScene(vtkKSDLScene*)",
      "setKSDLSliceNode(vtkKSDLSliceNode*)", "setKSDLAbstractViewNode(vtkKSDLAbstractViewNode*)",
      "setImageDataConnection(vtkAlgorithmOutput*)", "setSliceOrientation(QString)", "fitSliceToBackground()",
      "setSliceOffsetSliderOrientation(Qt::Orientation)", "sliceController()", "controllerWidget()",
      "sliceVerticalController()", "ksdlSliceNode()", "ksdlAbstractViewNode()", "sliceLogic()", "logic()",
      "sliceOrientation()", "imageDataConnection()", "ksdlSliceCompositeNode()", "interactorStyle()",
      "overlayCornerAnnotation()", "setSliceLogics(vtkCollection*)", "sliceView()", "viewWidget()" }));
  QCOMPARE(ownProperties(qKSDLSliceWidget::staticMetaObject),
    QStringList(
      { "sliceOrientation", "sliceViewName", "sliceViewLabel", "sliceViewColor", "sliceOffsetSliderOrientation" }));
  const QMetaObject& metaObject = qKSDLSliceWidget::staticMetaObject;
  for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i)
  {
    const QMetaProperty property = metaObject.property(i);
    QVERIFY(property.isDesignable());
    QVERIFY(property.isScriptable());
    QVERIFY(property.isStored());
    QVERIFY(property.isWritable());
    QVERIFY(!property.hasNotifySignal());
  }
  // endProcessing() has to be a slot of the private class, since the scene's event is connected to
  // it by name. sliceWidgetSceneObservation() asks for that very connection.
  QCOMPARE(ownMethods(qKSDLSliceWidgetPrivate::staticMetaObject),
    QStringList({ "setSliceViewSize(QSize)", "resetSliceViewSize()", "endProcessing()",
      "setImageDataConnection(vtkAlgorithmOutput*)" }));
}

// Follows the form from its outer layout inwards: the controller on top, and below it a row with
// the frame that holds the slice view and, to its right, the vertical controller. The parts are
// looked up by the object names given in the form.
void qKSDLViewBasesTester::sliceWidgetForm()
{
  TestSliceWidget widget;
  QCOMPARE(widget.objectName(), QString("qKSDLSliceWidget"));
  QCOMPARE(widget.windowTitle(), QString("qKSDLSliceWidget"));
  QCOMPARE(widget.size(), QSize(595, 351));
  auto* outer = widget.findChild<QVBoxLayout*>("verticalLayout_2");
  QVERIFY(outer);
  QCOMPARE(widget.layout(), static_cast<QLayout*>(outer));
  QCOMPARE(outer->spacing(), 0);
  QCOMPARE(outer->contentsMargins(), QMargins(0, 0, 0, 0));
  QCOMPARE(outer->itemAt(0)->widget(), static_cast<QWidget*>(widget.sliceController()));
  auto* row = widget.findChild<QHBoxLayout*>("horizontalLayout");
  QVERIFY(row);
  QCOMPARE(outer->itemAt(1)->layout(), static_cast<QLayout*>(row));
  auto* frame = widget.findChild<QFrame*>("frame");
  QVERIFY(frame);
  QCOMPARE(frame->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  QCOMPARE(frame->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  QCOMPARE(frame->frameShadow(), QFrame::Raised);
  QCOMPARE(row->itemAt(0)->widget(), static_cast<QWidget*>(frame));
  QCOMPARE(row->itemAt(1)->widget(), static_cast<QWidget*>(widget.sliceVerticalController()));
  auto* inner = frame->findChild<QVBoxLayout*>("verticalLayout");
  QVERIFY(inner);
  QCOMPARE(inner->spacing(), 0);
  QCOMPARE(inner->contentsMargins(), QMargins(0, 0, 0, 0));
  QCOMPARE(widget.sliceView()->parentWidget(), static_cast<QWidget*>(frame));
  QCOMPARE(widget.sliceView()->objectName(), QString("SliceView"));
  QVERIFY(widget.sliceView()->property("renderEnabled").toBool());
  QCOMPARE(widget.sliceController()->objectName(), QString("SliceController"));
  QCOMPARE(widget.sliceVerticalController()->objectName(), QString("SliceVerticalController"));
  QCOMPARE(widget.sliceOffsetSliderOrientation(), Qt::Horizontal);
  // The field of the private part and the public getter must agree, starting from horizontal, the
  // state in which the slider sits in the controller on top.
  QCOMPARE(widget.priv()->SliceOffsetSliderOrientation, Qt::Horizontal);

  // the same object under its two types
  QCOMPARE(widget.controllerWidget(), static_cast<qKSDLViewControllerBar*>(widget.sliceController()));
  QCOMPARE(widget.viewWidget(), static_cast<QWidget*>(widget.sliceView()));
  QCOMPARE(widget.logic(), static_cast<vtkKSDLAbstractLogic*>(widget.sliceLogic()));
  QVERIFY(widget.sliceLogic());
  // Both controllers work on one slice logic. With two of them, a slider in one place would not
  // move the slice that the other shows.
  QCOMPARE(widget.sliceVerticalController()->sliceLogic(), widget.sliceLogic());

  // the scene reaches the children in one call
  vtkNew<vtkKSDLScene> scene;
  widget.setKSDLScene(scene);
  // No events are processed between the setter and these checks, so the children get the scene
  // within the call itself.
  QCOMPARE(widget.sliceController()->ksdlScene(), scene.GetPointer());
  QCOMPARE(widget.sliceVerticalController()->ksdlScene(), scene.GetPointer());
}

// Covers the life of one observation: it is made when a scene is set, moved when the scene changes
// and dropped with null. The second half shows what it is for: after a batch, the slice node gets
// the view's size again.
void qKSDLViewBasesTester::sliceWidgetSceneObservation()
{
  vtkNew<vtkKSDLScene> first;
  vtkNew<vtkKSDLScene> second;
  TestSliceWidget widget;
  qKSDLSliceWidgetPrivate* d = widget.priv();
  // Kept as unsigned long because QCOMPARE requires both sides to have the same type, and the
  // literal below is written accordingly.
  const unsigned long endBatch = vtkKSDLScene::EndBatchProcessEvent;
  QCOMPARE(endBatch, 8705ul);
  QSignalSpy spy(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  widget.setKSDLScene(first);
  QVERIFY(d->qvtkIsConnected(first, endBatch, d, SLOT(endProcessing())));
  // the same scene again: no signal, one observation
  widget.setKSDLScene(first);
  QCOMPARE(spy.count(), 1);
  widget.setKSDLScene(second);
  QVERIFY(!d->qvtkIsConnected(first, endBatch, d, SLOT(endProcessing())));
  QVERIFY(d->qvtkIsConnected(second, endBatch, d, SLOT(endProcessing())));
  widget.setKSDLScene(nullptr);
  QVERIFY(!d->qvtkIsConnected(second, endBatch, d, SLOT(endProcessing())));
  // The four calls give three signals: one for the first scene, none for its repetition, one for
  // the second scene and one for null.
  QCOMPARE(spy.count(), 3);

  // the end of a batch sizes the slice node from the view again
  vtkKSDLSliceNode* red = addSliceNode(first, "Red");
  widget.setKSDLScene(first);
  widget.setKSDLSliceNode(red);
  widget.resize(300, 260);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  settle();
  // Slice dimensions are in device pixels while widget sizes are logical, hence the ratio.
  // Multiplying a QSize by a real number rounds each side to the nearest integer.
  const QSize viewSize = widget.sliceView()->size() * widget.sliceView()->devicePixelRatioF();
  QCOMPARE(red->GetDimensions()[0], viewSize.width());
  QCOMPARE(red->GetDimensions()[1], viewSize.height());
  // A size that cannot come from the shown view. The check after it makes sure that the value
  // stays put until the batch ends, so a later change must come from the end of the batch.
  red->SetDimensions(17, 13, 1);
  QCOMPARE(red->GetDimensions()[0], 17);
  first->StartState(vtkKSDLScene::BatchProcessState);
  // Leaving the batch state raises the scene's end-of-batch event, which runs endProcessing()
  // directly. That is why the dimensions can be read on the next line without waiting.
  first->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(red->GetDimensions()[0], viewSize.width());
  QCOMPARE(red->GetDimensions()[1], viewSize.height());
}

// A node of another class is more than refused: it clears the widget and each child, so that no
// part keeps showing the old slice. The 3D widget does the opposite and keeps its node, as
// threeDWidgetRefusals() shows.
void qKSDLViewBasesTester::sliceWidgetWrongNodeClearsChildren()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red");
  vtkNew<vtkKSDLViewNode> threeD;
  scene->AddNode(threeD);
  qKSDLSliceWidget widget;
  widget.setKSDLScene(scene);
  // Uses the general setter with a node of the right class, which passes it on to the slice view
  // and the vertical controller as well.
  widget.setKSDLAbstractViewNode(red);
  QCOMPARE(widget.ksdlSliceNode(), red);
  QCOMPARE(widget.ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(red));
  QCOMPARE(widget.sliceView()->ksdlSliceNode(), red);
  QCOMPARE(widget.sliceVerticalController()->ksdlSliceNode(), red);

  QTest::ignoreMessage(QtWarningMsg,
    "virtual void qKSDLSliceWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)  failed: Invalid view node type  "
    "vtkKSDLViewNode . Expected node type: vtkKSDLSliceNode");
  widget.setKSDLAbstractViewNode(threeD);
  QVERIFY(!widget.ksdlSliceNode());
  QVERIFY(!widget.sliceController()->ksdlSliceNode());
  QVERIFY(!widget.sliceView()->ksdlSliceNode());
  QVERIFY(!widget.sliceVerticalController()->ksdlSliceNode());

  // null: no message, no node
  widget.setKSDLSliceNode(red);
  widget.setKSDLAbstractViewNode(nullptr);
  QVERIFY(!widget.ksdlSliceNode());
}

// When the window moves to another screen the device pixel ratio may change without a resize
// event, so the widget listens for the window's screen change and sizes the slice node again.
void qKSDLViewBasesTester::sliceWidgetScreenChange()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red");
  QMainWindow window;
  auto* widget = new qKSDLSliceWidget;
  // The window takes ownership of the widget. The signal comes from the top-level window, so the
  // test nests the widget to show that it finds a window which is not its own.
  window.setCentralWidget(widget);
  widget->setKSDLScene(scene);
  widget->setKSDLSliceNode(red);
  window.resize(320, 300);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  settle();
  // a second show event adds no second connection
  widget->hide();
  widget->show();
  settle();
  // The native handle exists once the window has been shown, so it cannot be fetched earlier in
  // this test.
  QWindow* handle = window.windowHandle();
  QVERIFY(handle);
  const QSize viewSize = widget->sliceView()->size() * widget->sliceView()->devicePixelRatioF();
  // Again a size the view cannot have, so the check below would fail if the signal had no effect.
  red->SetDimensions(11, 7, 1);
  // Raises the signal by name, with the screen the window is already on. No second display is
  // needed, and the widget has to react to the signal itself and not to a difference between
  // screens.
  QVERIFY(QMetaObject::invokeMethod(handle, "screenChanged", Q_ARG(QScreen*, handle->screen())));
  QCOMPARE(red->GetDimensions()[0], viewSize.width());
  QCOMPARE(red->GetDimensions()[1], viewSize.height());
}

void qKSDLViewBasesTester::sliceWidgetDevicePixels_data()
{
  QTest::addColumn<QSize>("logical");
  QTest::addColumn<QSize>("device");
  // ratio 1.5 (QT_SCALE_FACTOR of the test): halves go to the next integer
  QTest::newRow("301 x 201") << QSize(301, 201) << QSize(452, 302);
  QTest::newRow("300 x 200") << QSize(300, 200) << QSize(450, 300);
  // 1 x 1.5 = 1.5 gives 2 and 3 x 1.5 = 4.5 gives 5. The second number tells the rule apart from
  // rounding halves to the even neighbour, which would give 4.
  QTest::newRow("1 x 3") << QSize(1, 3) << QSize(2, 5);
}

// Calls the slots of the private part directly, with sizes chosen by the table, so that the
// rounding can be checked without forcing the window to odd sizes.
void qKSDLViewBasesTester::sliceWidgetDevicePixels()
{
  QFETCH(QSize, logical);
  QFETCH(QSize, device);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red");
  TestSliceWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSliceNode(red);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  // The expected numbers hold for a ratio of 1.5 alone, so the row is skipped elsewhere. The exact
  // comparison is fine because 1.5 has an exact binary form.
  if (widget.sliceView()->devicePixelRatioF() != 1.5)
  {
    QSKIP("the display does not scale by 1.5");
  }
  widget.priv()->setSliceViewSize(logical);
  QCOMPARE(red->GetDimensions()[0], device.width());
  QCOMPARE(red->GetDimensions()[1], device.height());
  // the view's own size, on a reset
  widget.priv()->resetSliceViewSize();
  const QSize view = widget.sliceView()->size();
  // std::round() takes halves away from zero, which for sizes is the same rule as in the table.
  QCOMPARE(red->GetDimensions()[0], int(std::round(view.width() * 1.5)));
  QCOMPARE(red->GetDimensions()[1], int(std::round(view.height() * 1.5)));
}

void qKSDLViewBasesTester::sliceWidgetSliderOrientation_data()
{
  QTest::addColumn<int>("orientation");
  QTest::addColumn<bool>("controllerSlider");
  QTest::addColumn<bool>("verticalSlider");
  QTest::newRow("vertical") << int(Qt::Vertical) << false << true;
  QTest::newRow("horizontal") << int(Qt::Horizontal) << true << false;
}

// The slider exists in both controllers and one of them shows it at a time. The first two checks
// fix the starting state, so the "horizontal" row also shows that setting the present value again
// changes nothing.
void qKSDLViewBasesTester::sliceWidgetSliderOrientation()
{
  QFETCH(int, orientation);
  QFETCH(bool, controllerSlider);
  QFETCH(bool, verticalSlider);
  qKSDLSliceWidget widget;
  QVERIFY(widget.sliceController()->showSliceOffsetSlider());
  QVERIFY(!widget.sliceVerticalController()->showSliceOffsetSlider());
  // Wrapped with its enumeration type, so the property system gets a real Qt::Orientation and not
  // a bare integer.
  widget.setProperty("sliceOffsetSliderOrientation", QVariant::fromValue(Qt::Orientation(orientation)));
  QCOMPARE(int(widget.sliceOffsetSliderOrientation()), orientation);
  QCOMPARE(widget.sliceController()->showSliceOffsetSlider(), controllerSlider);
  QCOMPARE(widget.sliceVerticalController()->showSliceOffsetSlider(), verticalSlider);
}

// Slice information widget -------------------------------------------------------------

void qKSDLViewBasesTester::sliceInformationMetaObject()
{
  // The two setKSDLSliceNode() overloads have separate signatures, and a call by name selects one
  // by the argument type. They treat null differently, see sliceInformationNodeChoice().
  QCOMPARE(ownMethods(qKSDLSliceInformationWidget::staticMetaObject),
    QStringList(
      { "setKSDLSliceNode(vtkKSDLNode*)", "setKSDLSliceNode(vtkKSDLSliceNode*)", "setSliceOrientation(QString)",
        "setSliceVisible(bool)", "setWidgetVisible(bool)", "setViewGroup(int)", "setLightboxLayoutRows(int)",
        "setLightboxLayoutColumns(int)", "setSliceSpacingMode(int)", "setPrescribedSliceSpacing(double)" }));
  QVERIFY(ownProperties(qKSDLSliceInformationWidget::staticMetaObject).isEmpty());
}

// Checks the form as it stands without a node. The whole widget is then disabled, and that decides
// how the enabled state of single fields has to be asked for below.
void qKSDLViewBasesTester::sliceInformationForm()
{
  qKSDLSliceInformationWidget widget;
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.ksdlSliceNode());
  QCOMPARE(widget.windowTitle(), QString("Slice Information"));
  QCOMPARE(widget.size(), QSize(471, 312));
  auto* form = qobject_cast<QFormLayout*>(widget.layout());
  QVERIFY(form);
  QCOMPARE(form->objectName(), QString("formLayout"));
  QCOMPARE(form->contentsMargins(), QMargins(0, 0, 0, 0));
  QCOMPARE(form->fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);

  // rows top to bottom: label object name, label text, field object name
  const QList<QStringList> rows = {
    { "label_2", "Layout Name:", "LayoutNameLineEdit" },
    { "label_3", "Orientation:", "SliceOrientationSelector" },
    { "label_4", "Slice visibility:", "SliceVisibilityToggle" },
    { "label_5", "Widget visibility:", "WidgetVisibilityToggle" },
    { "label_6", "Dimension:", "DimensionWidget" },
    { "label_7", "Field of view:", "FieldOfViewWidget" },
    { "label_11", "View group:", "ViewGroupSpinBox" },
    { "label_9", "Slice spacing mode:", "horizontalLayout_4" },
    { "label_10", "Manual spacing:", "PrescribedSpacingSpinBox" },
  };
  // Checked before the loop, so that a row added to the form without an entry in the table is
  // noticed and itemAt() is not asked for a row that does not exist.
  QCOMPARE(form->rowCount(), rows.size());
  for (int i = 0; i < rows.size(); ++i)
  {
    auto* label = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget());
    QVERIFY(label);
    QCOMPARE(label->objectName(), rows[i][0]);
    QCOMPARE(label->text(), rows[i][1]);
    QLayoutItem* field = form->itemAt(i, QFormLayout::FieldRole);
    // A field can be a widget or a layout. The spacing mode row holds a horizontal layout with two
    // radio buttons, and there the name comes from the layout.
    const QString fieldName = field->widget() ? field->widget()->objectName() : field->layout()->objectName();
    QCOMPARE(fieldName, rows[i][2]);
  }
  QCOMPARE(widget.findChild<QLabel*>("label_6")->toolTip(), QString("Dimension of the slice."));
  QCOMPARE(widget.findChild<QLabel*>("label_7")->toolTip(), QString("Field of view of slice"));
  QCOMPARE(widget.findChild<QLabel*>("label_9")->toolTip(),
    QString("Slice spacing may be set automatically or manually by the user or context"));

  auto* name = widget.findChild<QLineEdit*>("LayoutNameLineEdit");
  QVERIFY(name->isReadOnly());
  QCOMPARE(name->toolTip(), QString("Name of the slice"));
  auto* orientation = widget.findChild<QComboBox*>("SliceOrientationSelector");
  // The form starts with four entries. Once a node is set, "Reformat" stays in the list just for a
  // reformatted node, as sliceInformationRefresh() shows.
  QCOMPARE(orientation->count(), 4);
  QCOMPARE(orientation->itemText(0), QString("Axial"));
  QCOMPARE(orientation->itemText(1), QString("Sagittal"));
  QCOMPARE(orientation->itemText(2), QString("Coronal"));
  QCOMPARE(orientation->itemText(3), QString("Reformat"));
  QCOMPARE(orientation->toolTip(), QString("Slice orientation (Axial, Sagittal, Coronal, Reformat)"));
  for (const char* toggleName : { "SliceVisibilityToggle", "WidgetVisibilityToggle" })
  {
    auto* toggle = widget.findChild<QToolButton*>(toggleName);
    QVERIFY(toggle->isCheckable());
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggle->text(), QString("..."));
    QCOMPARE(toggle->iconSize(), QSize(20, 20));
    QCOMPARE(iconImage(toggle->icon(), QIcon::Off), iconImage(QIcon(":/Icons/VisibleOff.png")));
    QCOMPARE(iconImage(toggle->icon(), QIcon::On), iconImage(QIcon(":/Icons/VisibleOn.png")));
    // The two states must also differ from each other, or a toggle with one image for both would
    // go unnoticed.
    QVERIFY(iconImage(toggle->icon(), QIcon::Off) != iconImage(toggle->icon(), QIcon::On));
  }
  QCOMPARE(widget.findChild<QToolButton*>("SliceVisibilityToggle")->toolTip(),
    QString("Toggle the visibility of the slice in the 3D scene"));
  QCOMPARE(widget.findChild<QToolButton*>("WidgetVisibilityToggle")->toolTip(),
    QString("Toggle the visibility of the reformat widget in the 3D scene"));
  auto* dimension = widget.findChild<ctkCoordinatesWidget*>("DimensionWidget");
  // isEnabled() would be false for each field here, because the form itself is disabled.
  // isEnabledTo() stops at the given ancestor and tells whether the field would be enabled if the
  // form were.
  QVERIFY(!dimension->isEnabledTo(&widget));
  QCOMPARE(dimension->decimals(), 0);
  QCOMPARE(dimension->minimum(), 0.0);
  QCOMPARE(dimension->maximum(), 1000000.0);
  auto* fieldOfView = widget.findChild<ctkCoordinatesWidget*>("FieldOfViewWidget");
  QVERIFY(!fieldOfView->isEnabledTo(&widget));
  QCOMPARE(fieldOfView->minimum(), 0.0);
  auto* group = widget.findChild<QSpinBox*>("ViewGroupSpinBox");
  QCOMPARE(group->toolTip(),
    QString("Navigation and linked properties are synchronized in views that has the same group index."));
  QCOMPARE(group->minimum(), 0);
  QCOMPARE(group->maximum(), 99);
  auto* spacingRow = widget.findChild<QHBoxLayout*>("horizontalLayout_4");
  QCOMPARE(spacingRow->spacing(), 0);
  auto* automatic = widget.findChild<QRadioButton*>("AutomaticSliceSpacingRadioButton");
  auto* manual = widget.findChild<QRadioButton*>("PrescribedSliceSpacingRadioButton");
  QCOMPARE(automatic->text(), QString("Automatic"));
  QCOMPARE(manual->text(), QString("Manual"));
  // Automatic is checked from the start, and the manual spacing field below is disabled to match.
  QVERIFY(automatic->isChecked());
  auto* spacing = widget.findChild<ctkDoubleSpinBox*>("PrescribedSpacingSpinBox");
  QVERIFY(!spacing->isEnabledTo(&widget));
  QCOMPARE(spacing->decimals(), 1);
  QCOMPARE(spacing->value(), 1.0);
  QCOMPARE(spacing->toolTip(),
    QString("Manual spacing is used when slice spacing is set manually by the user or context"));
  // Manual drives the enabled state of the spacing row (the form itself
  // is disabled without a node)
  manual->setChecked(true);
  QVERIFY(spacing->isEnabledTo(&widget));
  QVERIFY(widget.findChild<QLabel*>("label_10")->isEnabledTo(&widget));
  // The two radio buttons share a parent and exclude each other, so checking this one unchecks
  // Manual, and that disables the spin box and its label again.
  automatic->setChecked(true);
  QVERIFY(!spacing->isEnabledTo(&widget));
  QVERIFY(!widget.findChild<QLabel*>("label_10")->isEnabledTo(&widget));
}

// The general overload ignores what is not a slice node, null included, and keeps the present
// node, while the slice overload takes null as a request to clear. The casts pick the overload; a
// bare nullptr would be ambiguous between the two.
void qKSDLViewBasesTester::sliceInformationNodeChoice()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red");
  vtkNew<vtkKSDLViewNode> threeD;
  scene->AddNode(threeD);
  qKSDLSliceInformationWidget widget;
  widget.setKSDLSliceNode(static_cast<vtkKSDLNode*>(red));
  QCOMPARE(widget.ksdlSliceNode(), red);
  QVERIFY(widget.isEnabled());
  // another class or null through the generic overload: the node stays
  QVERIFY(QMetaObject::invokeMethod(&widget, "setKSDLSliceNode", Q_ARG(vtkKSDLNode*, threeD.GetPointer())));
  // The call by name succeeded, since the signature exists, but the node of the other class was
  // ignored without disabling the form.
  QCOMPARE(widget.ksdlSliceNode(), red);
  widget.setKSDLSliceNode(static_cast<vtkKSDLNode*>(nullptr));
  QCOMPARE(widget.ksdlSliceNode(), red);
  QVERIFY(widget.isEnabled());
  // null through the slice overload clears it
  widget.setKSDLSliceNode(static_cast<vtkKSDLSliceNode*>(nullptr));
  QVERIFY(!widget.ksdlSliceNode());
  QVERIFY(!widget.isEnabled());

  // held weakly: the last values stay when the node goes
  auto gone = vtkSmartPointer<vtkKSDLSliceNode>::New();
  gone->SetLayoutName("Gone");
  widget.setKSDLSliceNode(gone);
  // The widget adds no reference, so the node is destroyed when the test's pointer is cleared. The
  // getter then gives null, while the text fields are not touched.
  QCOMPARE(gone->GetReferenceCount(), 1);
  const QString shownName = widget.findChild<QLineEdit*>("LayoutNameLineEdit")->text();
  QCOMPARE(shownName, QString("Gone"));
  gone = nullptr;
  QVERIFY(!widget.ksdlSliceNode());
  QCOMPARE(widget.findChild<QLineEdit*>("LayoutNameLineEdit")->text(), shownName);
}

void qKSDLViewBasesTester::sliceInformationRefresh_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<double>("third");
  QTest::addColumn<bool>("manual");
  QTest::addColumn<double>("shown");
  QTest::newRow("prescribed 3") << 1 << 3.0 << true << 3.0;
  // The node carries a prescribed spacing of 3.0 here too, but in automatic mode it is not copied
  // into the form: the spin box stays at 1.0, the value it starts with.
  QTest::newRow("automatic") << 0 << 3.0 << false << 1.0;
}

// Gives the node a distinct value for each field before the widget sees it, then compares the form
// with the node. The end of the slot turns the node to an oblique plane while the widget is
// watching.
void qKSDLViewBasesTester::sliceInformationRefresh()
{
  QFETCH(int, mode);
  QFETCH(double, third);
  QFETCH(bool, manual);
  QFETCH(double, shown);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* yellow = addSliceNode(scene, "Yellow");
  double prescribed[3] = { 1.0, 1.0, third };
  yellow->SetPrescribedSliceSpacing(prescribed);
  yellow->SetSliceSpacingMode(mode);
  yellow->SetSliceVisible(1);
  yellow->SetWidgetVisible(0);
  yellow->SetViewGroup(3);
  yellow->SetDimensions(120, 80, 1);
  yellow->SetFieldOfView(240.0, 160.0, 2.5);

  qKSDLSliceInformationWidget widget;
  // no edit is written back while the form follows the node
  int modifications = 0;
  widget.setKSDLSliceNode(yellow);
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modifications);
  // A lambda without captures converts to the plain function pointer that VTK expects, so the
  // counter has to come in through the client data.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  const unsigned long observer = yellow->AddObserver(vtkCommand::ModifiedEvent, counter);
  yellow->Modified();
  // One modification raised by the test and none besides. If filling the fields triggered their
  // change handlers on the node, the node would be modified again and the count would go past 1.
  QCOMPARE(modifications, 1);
  yellow->RemoveObserver(observer);

  QCOMPARE(widget.findChild<QLineEdit*>("LayoutNameLineEdit")->text(), QString("Yellow"));
  auto* orientation = widget.findChild<QComboBox*>("SliceOrientationSelector");
  QCOMPARE(QString(yellow->GetOrientation()), QString("Sagittal"));
  QCOMPARE(orientation->currentText(), QString("Sagittal"));
  // The entry disappears while the node has one of the standard orientations, so a user cannot
  // select a state that is a result of turning the slice.
  QCOMPARE(orientation->findText("Reformat"), -1);
  QVERIFY(widget.findChild<QToolButton*>("SliceVisibilityToggle")->isChecked());
  QVERIFY(!widget.findChild<QToolButton*>("WidgetVisibilityToggle")->isChecked());
  auto* dimension = widget.findChild<ctkCoordinatesWidget*>("DimensionWidget");
  QCOMPARE(dimension->coordinates()[0], 120.0);
  QCOMPARE(dimension->coordinates()[1], 80.0);
  QCOMPARE(dimension->coordinates()[2], 1.0);
  auto* fieldOfView = widget.findChild<ctkCoordinatesWidget*>("FieldOfViewWidget");
  QCOMPARE(fieldOfView->coordinates()[0], 240.0);
  QCOMPARE(fieldOfView->coordinates()[2], 2.5);
  QCOMPARE(widget.findChild<QSpinBox*>("ViewGroupSpinBox")->value(), 3);
  QCOMPARE(widget.findChild<QRadioButton*>("PrescribedSliceSpacingRadioButton")->isChecked(), manual);
  QCOMPARE(widget.findChild<QRadioButton*>("AutomaticSliceSpacingRadioButton")->isChecked(), !manual);
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("PrescribedSpacingSpinBox")->value(), shown);
  // Here isEnabled() can be asked directly, because a node is set and the form is no longer
  // disabled.
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("PrescribedSpacingSpinBox")->isEnabled(), manual);

  // a reformatted node lists "Reformat" and selects it
  yellow->SetSliceToRASByNTP(1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0);
  // The normal (1, 1, 0) lies halfway between two axes and so fits none of the three standard
  // orientations. The entry comes back as the last one in the list and is selected.
  QCOMPARE(QString(yellow->GetOrientation()), QString("Reformat"));
  QCOMPARE(orientation->currentText(), QString("Reformat"));
  QCOMPARE(orientation->findText("Reformat"), orientation->count() - 1);
}

// Goes the other way from the refresh test: the fields are changed as a user would, by mouse
// clicks or by a new value, and the node is read afterwards.
void qKSDLViewBasesTester::sliceInformationEdits()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* green = addSliceNode(scene, "Green");
  double prescribed[3] = { 0.5, 0.75, 1.0 };
  green->SetPrescribedSliceSpacing(prescribed);
  qKSDLSliceInformationWidget widget;
  widget.setKSDLSliceNode(green);
  // The form has to be on the screen for the mouse clicks below, which are aimed at positions
  // inside its buttons.
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));

  // Manual: the spin box and its label come on, the node is in mode 1
  // a click on the button's indicator
  auto* manual = widget.findChild<QRadioButton*>("PrescribedSliceSpacingRadioButton");
  QTest::mouseClick(manual, Qt::LeftButton, Qt::NoModifier, QPoint(6, manual->height() / 2));
  QVERIFY(manual->isChecked());
  QCOMPARE(green->GetSliceSpacingMode(), int(vtkKSDLSliceNode::PrescribedSliceSpacingMode));
  auto* spacing = widget.findChild<ctkDoubleSpinBox*>("PrescribedSpacingSpinBox");
  QVERIFY(spacing->isEnabled());
  QVERIFY(widget.findChild<QLabel*>("label_10")->isEnabled());
  spacing->setValue(2.5);
  // Reads into the same array that supplied the starting values, overwriting them. The spin box
  // replaces the third component, while 0.5 and 0.75 come back unchanged from the node.
  green->GetPrescribedSliceSpacing(prescribed);
  QCOMPARE(prescribed[0], 0.5);
  QCOMPARE(prescribed[1], 0.75);
  QCOMPARE(prescribed[2], 2.5);
  auto* automatic = widget.findChild<QRadioButton*>("AutomaticSliceSpacingRadioButton");
  QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier, QPoint(6, automatic->height() / 2));
  QCOMPARE(green->GetSliceSpacingMode(), int(vtkKSDLSliceNode::AutomaticSliceSpacingMode));

  // the visibility toggles write their flags on a click
  QTest::mouseClick(widget.findChild<QToolButton*>("SliceVisibilityToggle"), Qt::LeftButton);
  QCOMPARE(green->GetSliceVisible(), 1);
  QTest::mouseClick(widget.findChild<QToolButton*>("WidgetVisibilityToggle"), Qt::LeftButton);
  QCOMPARE(green->GetWidgetVisible(), 1);
  // The second click on this toggle turns the flag off again. In between, the node's modification
  // has refreshed the form, and the button's state has stayed in step with the node.
  QTest::mouseClick(widget.findChild<QToolButton*>("SliceVisibilityToggle"), Qt::LeftButton);
  QCOMPARE(green->GetSliceVisible(), 0);

  widget.findChild<QSpinBox*>("ViewGroupSpinBox")->setValue(4);
  QCOMPARE(green->GetViewGroup(), 4);
  widget.findChild<QComboBox*>("SliceOrientationSelector")->setCurrentText("Axial");
  QCOMPARE(QString(green->GetOrientation()), QString("Axial"));
  // the refresh keeps the form on the node's values
  QCOMPARE(widget.findChild<QComboBox*>("SliceOrientationSelector")->currentText(), QString("Axial"));

  // without a node every edit is ignored silently
  qKSDLSliceInformationWidget empty;
  empty.setSliceOrientation("Axial");
  empty.setSliceVisible(true);
  empty.setWidgetVisible(true);
  empty.setViewGroup(2);
  empty.setSliceSpacingMode(1);
  empty.setPrescribedSliceSpacing(3.0);
  QVERIFY(!empty.ksdlSliceNode());
}

void qKSDLViewBasesTester::sliceInformationMessages()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = addSliceNode(scene, "Red");
  qKSDLSliceInformationWidget widget;
  widget.setKSDLSliceNode(red);
  // Puts the node in mode 1 first, so that a refused value which fell back to 0 would be seen.
  red->SetSliceSpacingModeToPrescribed();
  // The valid modes are 0 and 1, and the test takes the neighbours on both sides, 2 and -1. Each
  // is named in the warning and leaves the mode as it was.
  QTest::ignoreMessage(QtWarningMsg, "setSliceSpacingMode - Invalid spacingMode: 2");
  widget.setSliceSpacingMode(2);
  QCOMPARE(red->GetSliceSpacingMode(), 1);
  QTest::ignoreMessage(QtWarningMsg, "setSliceSpacingMode - Invalid spacingMode: -1");
  widget.setSliceSpacingMode(-1);
  QCOMPARE(red->GetSliceSpacingMode(), 1);
  // also without a node
  qKSDLSliceInformationWidget empty;
  // The warning appears without a node as well, so the mode is checked before the node is looked
  // at. With a valid mode the call without a node is quiet.
  QTest::ignoreMessage(QtWarningMsg, "setSliceSpacingMode - Invalid spacingMode: 7");
  empty.setSliceSpacingMode(7);

  QTest::ignoreMessage(QtWarningMsg, "qKSDLSliceInformationWidget::setLightboxLayoutRows is deprecated");
  widget.setLightboxLayoutRows(3);
  QTest::ignoreMessage(QtWarningMsg, "qKSDLSliceInformationWidget::setLightboxLayoutColumns is deprecated");
  widget.setLightboxLayoutColumns(3);
}

// 3D widget ----------------------------------------------------------------------------

void qKSDLViewBasesTester::threeDWidgetMetaObject()
{
  // The class adds no properties; the view label and color come from the abstract base, which
  // reads them from the node this widget returns.
  QCOMPARE(ownMethods(qKSDLThreeDWidget::staticMetaObject),
    QStringList({ "setKSDLViewNode(vtkKSDLViewNode*)", "setKSDLAbstractViewNode(vtkKSDLAbstractViewNode*)",
      "threeDController()", "controllerWidget()", "ksdlViewNode()", "ksdlAbstractViewNode()", "viewLogic()", "logic()",
      "threeDView()", "viewWidget()", "addDisplayableManager(QString)", "getDisplayableManagers(vtkCollection*)",
      "setQuadBufferStereoSupportEnabled(bool)" }));
  QVERIFY(ownProperties(qKSDLThreeDWidget::staticMetaObject).isEmpty());
}

void qKSDLViewBasesTester::threeDWidgetLayout()
{
  qKSDLThreeDWidget widget;
  auto* layout = qobject_cast<QVBoxLayout*>(widget.layout());
  QVERIFY(layout);
  QCOMPARE(layout->spacing(), 0);
  QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
  QCOMPARE(layout->count(), 2);
  QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(widget.threeDController()));
  QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget*>(widget.threeDView()));
  QCOMPARE(widget.threeDController()->parentWidget(), static_cast<QWidget*>(&widget));
  QCOMPARE(widget.threeDView()->parentWidget(), static_cast<QWidget*>(&widget));
  QCOMPARE(widget.threeDView()->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  // The view takes up the spare height, so the controller keeps its own height when the widget
  // grows.
  QCOMPARE(widget.threeDView()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  widget.resize(300, 300);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  settle();
  // no gap, no margin
  QCOMPARE(widget.threeDController()->geometry().top(), 0);
  // QRect::bottom() is top + height - 1 for historical reasons, so the first row below the
  // controller is bottom() + 1. The same rule explains height() - 1 in the next check.
  QCOMPARE(widget.threeDController()->geometry().bottom() + 1, widget.threeDView()->geometry().top());
  QCOMPARE(widget.threeDView()->geometry().bottom(), widget.height() - 1);
  QCOMPARE(widget.threeDView()->geometry().left(), 0);

  // the scene reaches the controller and its view logic
  vtkNew<vtkKSDLScene> scene;
  widget.setKSDLScene(scene);
  QCOMPARE(widget.threeDController()->ksdlScene(), scene.GetPointer());
  // The view logic gets the scene through the controller, and it needs it before a view node is
  // set, which is the order threeDWidgetViewNode() keeps.
  QCOMPARE(widget.viewLogic()->GetKSDLScene(), scene.GetPointer());
}

// Setting a node reaches three places: the view takes it directly, the view logic gets the node
// and its layout name, and the controller learns of it from the logic. The test reads each of them
// right after the call.
void qKSDLViewBasesTester::threeDWidgetViewNode()
{
  LayoutScene layout;
  qKSDLThreeDWidget widget;
  widget.setKSDLScene(layout.Scene);
  widget.setKSDLViewNode(layout.First);
  // the view at once; the view logic named after the node's layout name
  QCOMPARE(widget.threeDView()->ksdlViewNode(), layout.First.GetPointer());
  // The logic is named after the layout name given to the node in LayoutScene, so the name has to
  // follow when the node is replaced, from "1" to "2".
  QCOMPARE(QString(widget.viewLogic()->GetName()), QString("1"));
  QCOMPARE(widget.viewLogic()->GetViewNode(), layout.First.GetPointer());
  // the controller picks the node up from the view logic
  QCOMPARE(widget.threeDController()->ksdlViewNode(), static_cast<vtkKSDLAbstractViewNode*>(layout.First));

  QCOMPARE(widget.ksdlViewNode(), layout.First.GetPointer());
  QCOMPARE(widget.ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(layout.First));
  QCOMPARE(widget.logic(), static_cast<vtkKSDLAbstractLogic*>(widget.viewLogic()));
  QCOMPARE(widget.viewWidget(), static_cast<QWidget*>(widget.threeDView()));
  QCOMPARE(widget.controllerWidget(), static_cast<qKSDLViewControllerBar*>(widget.threeDController()));

  // replaced by another node
  widget.setKSDLAbstractViewNode(layout.Second);
  QCOMPARE(widget.ksdlViewNode(), layout.Second.GetPointer());
  QCOMPARE(QString(widget.viewLogic()->GetName()), QString("2"));
  QCOMPARE(widget.threeDController()->ksdlViewNode(), static_cast<vtkKSDLAbstractViewNode*>(layout.Second));
  // label and color from the node, as the base gives them
  layout.Second->SetLayoutColor(1.0, 0.0, 0.0);
  QCOMPARE(widget.viewColor(), QColor(255, 0, 0));
}

// Refused calls leave the widget as it was: the node set at the start is still there after null,
// after a node of another class and after a call without a view logic.
void qKSDLViewBasesTester::threeDWidgetRefusals()
{
  LayoutScene layout;
  vtkNew<vtkKSDLSliceNode> slice;
  layout.Scene->AddNode(slice);
  qKSDLThreeDWidget widget;
  widget.setKSDLScene(layout.Scene);
  widget.setKSDLViewNode(layout.First);

  QTest::ignoreMessage(QtWarningMsg,
    "void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode *)  failed: view node is invalid");
  widget.setKSDLViewNode(nullptr);
  QCOMPARE(widget.ksdlViewNode(), layout.First.GetPointer());

  QTest::ignoreMessage(QtWarningMsg,
    "virtual void qKSDLThreeDWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)  failed: Invalid view node type  "
    "vtkKSDLSliceNode . Expected node type: vtkKSDLViewNode");
  // A second message for the same call: the general setter reports the wrong type and then passes
  // null to setKSDLViewNode(), which refuses it with its own warning. The order follows the calls.
  QTest::ignoreMessage(QtWarningMsg,
    "void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode *)  failed: view node is invalid");
  widget.setKSDLAbstractViewNode(slice);
  QCOMPARE(widget.ksdlViewNode(), layout.First.GetPointer());
  QCOMPARE(QString(widget.viewLogic()->GetName()), QString("1"));

  // without a view logic: refused, nothing changes
  vtkSmartPointer<vtkKSDLViewLogic> logic = widget.viewLogic();
  // The smart pointer made just before keeps the logic alive when the controller lets go of it, so
  // its name can still be read at the end.
  widget.threeDController()->setViewLogic(nullptr);
  QVERIFY(!widget.viewLogic());
  QVERIFY(!widget.logic());
  QTest::ignoreMessage(QtWarningMsg,
    "void qKSDLThreeDWidget::setKSDLViewNode(vtkKSDLViewNode *)  failed: view logic is invalid");
  widget.setKSDLViewNode(layout.Second);
  // The logic is checked before anything is changed: neither the view nor the detached logic has
  // taken the second node.
  QCOMPARE(widget.ksdlViewNode(), layout.First.GetPointer());
  QCOMPARE(QString(logic->GetName()), QString("1"));
}

// Methods that hand their work on: the stereo switch to an action in the controller's popup, the
// list of displayable managers to the view.
void qKSDLViewBasesTester::threeDWidgetPassThroughs()
{
  qKSDLThreeDWidget widget;
  auto* quadBuffer = popupChild<QAction*>(*widget.threeDController(), "actionSwitchToQuadBufferStereo");
  QVERIFY(quadBuffer);
  widget.setQuadBufferStereoSupportEnabled(true);
  QVERIFY(quadBuffer->isEnabled());
  QVERIFY(QMetaObject::invokeMethod(&widget, "setQuadBufferStereoSupportEnabled", Q_ARG(bool, false)));
  QVERIFY(!quadBuffer->isEnabled());

  vtkNew<vtkCollection> fromWidget;
  vtkNew<vtkCollection> fromView;
  widget.getDisplayableManagers(fromWidget);
  widget.threeDView()->getDisplayableManagers(fromView);
  // Makes sure there is something to compare, since two empty collections would pass the checks
  // that follow.
  QVERIFY(fromWidget->GetNumberOfItems() > 0);
  QCOMPARE(fromWidget->GetNumberOfItems(), fromView->GetNumberOfItems());
  for (int i = 0; i < fromView->GetNumberOfItems(); ++i)
  {
    // Compares pointers, so the widget must return the view's own managers in the same order, and
    // not copies or a second set.
    QCOMPARE(fromWidget->GetItemAsObject(i), fromView->GetItemAsObject(i));
  }
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // the start-up settings as the application's start-up class makes them:
  // before the application object, with a profile it does not know
  qputenv("TARNEL_OPENGL_PROFILE", "LeGaCy");
  // The previous handler is kept and put back right after the two calls, so that later messages do
  // not end up in the start-up list.
  QtMessageHandler previous = qInstallMessageHandler(collectStartUpMessage);
  qKSDLWidget::preInitializeApplication();
  qKSDLWidget::postInitializeApplication();
  qInstallMessageHandler(previous);
  // Removed again so that the test's profile does not reach code that reads the variable later, or
  // a process started from here.
  qunsetenv("TARNEL_OPENGL_PROFILE");

  // Created after the start-up calls, because the attributes and the default surface format have
  // to be set before the application object exists.
  QApplication app(argc, argv);
  // Registers the pointer types under the names that appear in the signal signatures. The spies
  // look parameter types up by name and could not record the scene argument of a type they do not
  // find.
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qKSDLViewBasesTester tester;
  // qExec() returns the number of failed tests, so the process ends with 0 when each one passed.
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLViewBasesTest.moc"
