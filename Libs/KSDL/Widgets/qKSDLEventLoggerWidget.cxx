/*
 * Shows scene events as lines of text in a widget. The widget never observes the scene itself: it
 * hands the scene to a logger it creates, and the logger's signals drive the slots here, each of
 * which appends one line to the text box. An event switched off in the logger therefore produces
 * no line here either. The private class holds the generated form and the logger, and init() has
 * to run before any other method, because the setters use the logger without checking it.
 */
#include "qKSDLEventLoggerWidget.h"
#include "qKSDLEventLogger.h"
#include "ui_qKSDLEventLoggerWidget.h"

#include <vtkKSDLNode.h>

//-----------------------------------------------------------------------------
class qKSDLEventLoggerWidgetPrivate : public Ui_qKSDLEventLoggerWidget
{
  Q_DECLARE_PUBLIC(qKSDLEventLoggerWidget);

protected:
  qKSDLEventLoggerWidget* const q_ptr;

public:
  explicit qKSDLEventLoggerWidgetPrivate(qKSDLEventLoggerWidget& object)
    : q_ptr(&object)
  {
  }

  void init();
  /// Appends one paragraph to the text box.
  void log(const QString& text) { this->TextEdit->append(text); }
  // Decodes the text as UTF-8 and passes it to the QString overload, so handlers with a plain
  // event name and those with a composed line append in the same way.
  void log(const char* text) { this->log(QString::fromUtf8(text)); }

  // Created in init() as a child of the widget, so Qt deletes it with the widget and nothing here
  // must delete it.
  qKSDLEventLogger* Logger = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLEventLoggerWidgetPrivate::init()
{
  Q_Q(qKSDLEventLoggerWidget);
  // Creates TextEdit, which log() writes to, so it comes before the connections that can lead to
  // log().
  this->setupUi(q);
  this->Logger = new qKSDLEventLogger(q);
  // Signal and slot are matched by their text at run time, so a renamed or retyped slot still
  // compiles but its event no longer reaches the text box. The slots are virtual, so an override
  // in a subclass is the one that gets called.
  QObject::connect(this->Logger, SIGNAL(signalNodeAddedEvent(vtkObject*, vtkObject*)), q,
    SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  QObject::connect(this->Logger, SIGNAL(signalNodeRemovedEvent(vtkObject*, vtkObject*)), q,
    SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  QObject::connect(this->Logger, SIGNAL(signalNewSceneEvent()), q, SLOT(onNewSceneEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSceneClosedEvent()), q, SLOT(onSceneClosedEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSceneAboutToBeClosedEvent()), q, SLOT(onSceneAboutToBeClosedEvent()));
  QObject::connect(this->Logger, SIGNAL(signalMetadataAddedEvent()), q, SLOT(onMetadataAddedEvent()));
  QObject::connect(this->Logger, SIGNAL(signalImportProgressFeedbackEvent()), q, SLOT(onImportProgressFeedbackEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSaveProgressFeedbackEvent()), q, SLOT(onSaveProgressFeedbackEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSceneAboutToBeImportedEvent()), q, SLOT(onSceneAboutToBeImportedEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSceneImportedEvent()), q, SLOT(onSceneImportedEvent()));
  QObject::connect(this->Logger, SIGNAL(signalSceneRestoredEvent()), q, SLOT(onSceneRestoredEvent()));
}

//-----------------------------------------------------------------------------
qKSDLEventLoggerWidget::qKSDLEventLoggerWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLEventLoggerWidgetPrivate(*this))
{
  Q_D(qKSDLEventLoggerWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLEventLoggerWidget::~qKSDLEventLoggerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLEventLoggerWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLEventLoggerWidget);
  // The logger ignores a scene it already has and moves its connections otherwise. Lines already
  // in the text box stay, so the output of successive scenes follows on in one list.
  d->Logger->setKSDLScene(scene);
}

//-----------------------------------------------------------------------------
void qKSDLEventLoggerWidget::setConsoleOutputEnabled(bool enabled)
{
  Q_D(qKSDLEventLoggerWidget);
  d->Logger->setConsoleOutputEnabled(enabled);
}

//-----------------------------------------------------------------------------
namespace
{
/// Class name of the node an event passes; an object that is no scene node
/// is named by its VTK class, no object at all by "(none)".
QString className(vtkObject* callData)
{
  // SafeDownCast gives null both for a null pointer and for an object of another type, so the
  // return below has to tell these two cases apart.
  if (vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(callData))
  {
    return QString::fromLatin1(node->GetClassName());
  }
  return callData ? QString::fromLatin1(callData->GetClassName()) : QStringLiteral("(none)");
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLEventLoggerWidget::onNodeAddedEvent(vtkObject* caller, vtkObject* call_data)
{
  Q_UNUSED(caller);
  Q_D(qKSDLEventLoggerWidget);
  // The class name is read while the event is being handled and only text is kept, so the log
  // holds no reference to the node. A vtkKSDLModelNode gives "NodeAdded: vtkKSDLModelNode".
  d->log(QString("NodeAdded: %1").arg(className(call_data)));
}

//-----------------------------------------------------------------------------
void qKSDLEventLoggerWidget::onNodeRemovedEvent(vtkObject* caller, vtkObject* call_data)
{
  Q_UNUSED(caller);
  Q_D(qKSDLEventLoggerWidget);
  d->log(QString("NodeRemoved: %1").arg(className(call_data)));
}

//-----------------------------------------------------------------------------
#define qKSDLEventLoggerWidget_define_handler(_EVENT) \
  void qKSDLEventLoggerWidget::on##_EVENT##Event()    \
  {                                                   \
    Q_D(qKSDLEventLoggerWidget);                      \
    d->log(#_EVENT);                                  \
  }

// The token serves as part of the slot name and as the logged text: NewScene defines
// onNewSceneEvent(), which appends "NewScene". Renaming a token thus changes the visible line and
// breaks the match with the slot named in init().
qKSDLEventLoggerWidget_define_handler(NewScene);
qKSDLEventLoggerWidget_define_handler(SceneClosed);
qKSDLEventLoggerWidget_define_handler(SceneAboutToBeClosed);
qKSDLEventLoggerWidget_define_handler(MetadataAdded);
qKSDLEventLoggerWidget_define_handler(ImportProgressFeedback);
qKSDLEventLoggerWidget_define_handler(SaveProgressFeedback);
qKSDLEventLoggerWidget_define_handler(SceneAboutToBeImported);
qKSDLEventLoggerWidget_define_handler(SceneImported);
qKSDLEventLoggerWidget_define_handler(SceneRestored);
