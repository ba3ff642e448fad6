/*
 * Relays scene events in two ways, as a console line and as a Qt signal. A table ties each scene
 * event to a label and a handler slot; setKSDLScene() walks it to move the connections from the
 * previous scene to the new one and stores their ids by label. The listen switches use the same
 * labels to block or unblock a connection. The list of enabled labels is kept apart from the
 * connections, so it can change before a scene is set and survives a change of scene. Handlers
 * print first, then emit.
 */
#include "qKSDLEventLogger.h"

#include <ctkVTKObject.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkWeakPointer.h>

#include <QHash>
#include <QStringList>

#include <cstdio>

namespace
{
/// One event of the table: label, scene event and handler slot.
struct LoggedEvent
{
  // Key shared by EventsToListen and EventNameToConnectionIdMap. It has to equal the token given
  // to qKSDLEventLogger_define_event, because the switches look up that stringized token; under
  // another spelling they would find no connection to block.
  const char* Label;
  unsigned long Event;
  // Signature text made by SLOT(), which Qt resolves at run time, so a misspelled handler still
  // compiles.
  const char* Slot;
};

// Labels follow the logger's signal names, not the scene's constants: StartCloseEvent is
// SceneAboutToBeClosed and EndCloseEvent is SceneClosed. A new row also needs its switches,
// handler and signal, plus a listen call in the constructor, without which the event starts out
// blocked.
const LoggedEvent LoggedEvents[] = {
  { "NodeAdded", vtkKSDLScene::NodeAddedEvent, SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)) },
  { "NodeRemoved", vtkKSDLScene::NodeRemovedEvent, SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)) },
  { "NewScene", vtkKSDLScene::NewSceneEvent, SLOT(onNewSceneEvent()) },
  { "SceneClosed", vtkKSDLScene::EndCloseEvent, SLOT(onSceneClosedEvent()) },
  { "SceneAboutToBeClosed", vtkKSDLScene::StartCloseEvent, SLOT(onSceneAboutToBeClosedEvent()) },
  { "MetadataAdded", vtkKSDLScene::MetadataAddedEvent, SLOT(onMetadataAddedEvent()) },
  { "ImportProgressFeedback", vtkKSDLScene::ImportProgressFeedbackEvent, SLOT(onImportProgressFeedbackEvent()) },
  { "SaveProgressFeedback", vtkKSDLScene::SaveProgressFeedbackEvent, SLOT(onSaveProgressFeedbackEvent()) },
  { "SceneAboutToBeImported", vtkKSDLScene::StartImportEvent, SLOT(onSceneAboutToBeImportedEvent()) },
  { "SceneImported", vtkKSDLScene::EndImportEvent, SLOT(onSceneImportedEvent()) },
  { "SceneRestored", vtkKSDLScene::EndRestoreEvent, SLOT(onSceneRestoredEvent()) },
};
} // namespace

//-----------------------------------------------------------------------------
class qKSDLEventLoggerPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLEventLogger);

protected:
  qKSDLEventLogger* const q_ptr;

public:
  explicit qKSDLEventLoggerPrivate(qKSDLEventLogger& object)
    : q_ptr(&object)
  {
  }

  void setListening(const QString& label, bool listen);
  bool listening(const QString& label) const { return this->EventsToListen.contains(label); }
  void print(const QString& text);

  // Weak, so the logger does not keep the scene alive and the pointer reads null once the scene is
  // deleted.
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  // Labels switched on, each at most once.
  QStringList EventsToListen;
  // Maps a label to the id of its connection on the current scene; an empty id means there is
  // nothing to block.
  QHash<QString, QString> EventNameToConnectionIdMap;
  bool ConsoleOutputEnabled = true;
};

//-----------------------------------------------------------------------------
void qKSDLEventLoggerPrivate::setListening(const QString& label, bool listen)
{
  // Until setKSDLScene() has run there is no id for the label and the lookup gives an empty
  // string. Only the list changes then, and setKSDLScene() applies it to the connections later.
  const QString id = this->EventNameToConnectionIdMap[label];
  if (listen)
  {
    // Keeps labels unique, so the single removeOne() below is enough to switch an event off.
    // Nothing is left to unblock here, since a listed label's connection is already unblocked.
    if (this->EventsToListen.contains(label))
    {
      return;
    }
    this->EventsToListen << label;
  }
  else
  {
    this->EventsToListen.removeOne(label);
  }
  if (!id.isEmpty())
  {
    // Blocking keeps the connection and its id, so switching on again needs no reconnect: listen =
    // false passes true (block), listen = true passes false.
    this->qvtkBlock(id, !listen);
  }
}

//-----------------------------------------------------------------------------
void qKSDLEventLoggerPrivate::print(const QString& text)
{
  if (!this->ConsoleOutputEnabled)
  {
    return;
  }
  const QByteArray line = text.toLocal8Bit();
  fprintf(stdout, "%s\n", line.constData());
  // Pushes the line out at once, even when standard output is a buffered file or pipe.
  fflush(stdout);
}

//-----------------------------------------------------------------------------
qKSDLEventLogger::qKSDLEventLogger(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLEventLoggerPrivate(*this))
{
  // No scene is connected yet, so these calls only enter the labels in EventsToListen; the first
  // setKSDLScene() then leaves their connections unblocked.
  this->listenNodeAddedEvent(true);
  this->listenNodeRemovedEvent(true);
  this->listenNewSceneEvent(true);
  this->listenSceneClosedEvent(true);
  this->listenSceneAboutToBeClosedEvent(true);
  this->listenMetadataAddedEvent(true);
  this->listenImportProgressFeedbackEvent(true);
  this->listenSaveProgressFeedbackEvent(true);
  this->listenSceneAboutToBeImportedEvent(true);
  this->listenSceneImportedEvent(true);
  this->listenSceneRestoredEvent(true);
}

//-----------------------------------------------------------------------------
qKSDLEventLogger::~qKSDLEventLogger() = default;

//-----------------------------------------------------------------------------
void qKSDLEventLogger::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLEventLogger);
  if (scene == d->KSDLScene)
  {
    return;
  }
  for (const LoggedEvent& logged : LoggedEvents)
  {
    // Needs the previous scene still in d->KSDLScene to drop its connection, which is why that
    // member is assigned only after the loop. The new id replaces the old one under the same
    // label, so later switches act on the new connection.
    const QString id = d->qvtkReconnect(d->KSDLScene, scene, logged.Event, this, logged.Slot, 100.0);
    d->EventNameToConnectionIdMap[QString::fromLatin1(logged.Label)] = id;
    // An event switched off stays off on the new scene.
    if (!id.isEmpty() && !d->listening(QString::fromLatin1(logged.Label)))
    {
      d->qvtkBlock(id, true);
    }
  }
  d->KSDLScene = scene;
}

//-----------------------------------------------------------------------------
void qKSDLEventLogger::setConsoleOutputEnabled(bool enabled)
{
  Q_D(qKSDLEventLogger);
  d->ConsoleOutputEnabled = enabled;
}

//-----------------------------------------------------------------------------
#define qKSDLEventLogger_define_event(_EVENT)               \
  bool qKSDLEventLogger::listening##_EVENT##Event()         \
  {                                                         \
    Q_D(qKSDLEventLogger);                                  \
    return d->listening(QStringLiteral(#_EVENT));           \
  }                                                         \
  void qKSDLEventLogger::listen##_EVENT##Event(bool listen) \
  {                                                         \
    Q_D(qKSDLEventLogger);                                  \
    d->setListening(QStringLiteral(#_EVENT), listen);       \
  }

// NodeAdded, for example, expands to listeningNodeAddedEvent() and listenNodeAddedEvent(bool),
// both using the key "NodeAdded".
qKSDLEventLogger_define_event(NodeAdded);
qKSDLEventLogger_define_event(NodeRemoved);
qKSDLEventLogger_define_event(NewScene);
qKSDLEventLogger_define_event(SceneClosed);
qKSDLEventLogger_define_event(SceneAboutToBeClosed);
qKSDLEventLogger_define_event(MetadataAdded);
qKSDLEventLogger_define_event(ImportProgressFeedback);
qKSDLEventLogger_define_event(SaveProgressFeedback);
qKSDLEventLogger_define_event(SceneAboutToBeImported);
qKSDLEventLogger_define_event(SceneImported);
qKSDLEventLogger_define_event(SceneRestored);

//-----------------------------------------------------------------------------
namespace
{
QString nodeClassName(vtkObject* callData)
{
  // The scene passes the added or removed node; anything else is named by
  // its VTK class, and no object at all reads "(none)".
  if (!callData)
  {
    return QStringLiteral("(none)");
  }
  return QString::fromLatin1(callData->GetClassName());
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLEventLogger::onNodeAddedEvent(vtkObject* caller, vtkObject* call_data)
{
  Q_D(qKSDLEventLogger);
  d->print(QString("onNodeAddedEvent: %1").arg(nodeClassName(call_data)));
  // Emitted with console output off as well, since only print() checks that flag.
  emit this->signalNodeAddedEvent(caller, call_data);
}

//-----------------------------------------------------------------------------
void qKSDLEventLogger::onNodeRemovedEvent(vtkObject* caller, vtkObject* call_data)
{
  Q_D(qKSDLEventLogger);
  d->print(QString("onNodeRemovedEvent: %1").arg(nodeClassName(call_data)));
  emit this->signalNodeRemovedEvent(caller, call_data);
}

//-----------------------------------------------------------------------------
#define qKSDLEventLogger_define_handler(_EVENT)                                    \
  void qKSDLEventLogger::on##_EVENT##Event()                                       \
  {                                                                                \
    Q_D(qKSDLEventLogger);                                                         \
    d->print(QString("qKSDLEventLogger::on%1Event").arg(QStringLiteral(#_EVENT))); \
    emit this->signal##_EVENT##Event();                                            \
  }

// These handlers receive no object, so the printed line is just the handler's name: NewScene gives
// "qKSDLEventLogger::onNewSceneEvent".
qKSDLEventLogger_define_handler(NewScene);
qKSDLEventLogger_define_handler(SceneClosed);
qKSDLEventLogger_define_handler(SceneAboutToBeClosed);
qKSDLEventLogger_define_handler(MetadataAdded);
qKSDLEventLogger_define_handler(ImportProgressFeedback);
qKSDLEventLogger_define_handler(SaveProgressFeedback);
qKSDLEventLogger_define_handler(SceneAboutToBeImported);
qKSDLEventLogger_define_handler(SceneImported);
qKSDLEventLogger_define_handler(SceneRestored);

#include "qKSDLEventLogger.moc"
