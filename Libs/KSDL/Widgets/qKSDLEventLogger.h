#ifndef qKSDLEventLogger_h
#define qKSDLEventLogger_h

#include "qKSDLWidgetsExport.h"

#include <QObject>

class vtkKSDLScene;
class vtkObject;
class qKSDLEventLoggerPrivate;

/// \brief Diagnostic watcher of eleven events of one scene.
///
/// Each event is re-emitted as a signal of the logger and, while console
/// output is on, printed as one line on standard output. Each event can be
/// switched off (its connection is blocked) and on again. The connections
/// are ordinary VTK-to-Qt connections (priority 100), so in the application
/// they are observations of the event broker.
class QKSDLWIDGETS_EXPORT qKSDLEventLogger : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit qKSDLEventLogger(QObject* parent = nullptr);
  ~qKSDLEventLogger() override;

  /// Connects the eleven events of \a scene instead of the previous scene's
  /// (null removes the connections); nothing when it is the scene already set.
  /// Events switched off stay switched off.
  void setKSDLScene(vtkKSDLScene* scene);

  bool listeningNodeAddedEvent();
  bool listeningNodeRemovedEvent();
  bool listeningNewSceneEvent();
  bool listeningSceneClosedEvent();
  bool listeningSceneAboutToBeClosedEvent();
  bool listeningMetadataAddedEvent();
  bool listeningImportProgressFeedbackEvent();
  bool listeningSaveProgressFeedbackEvent();
  bool listeningSceneAboutToBeImportedEvent();
  bool listeningSceneImportedEvent();
  bool listeningSceneRestoredEvent();

Q_SIGNALS:
  void signalNodeAddedEvent(vtkObject* caller, vtkObject* call_data);
  void signalNodeRemovedEvent(vtkObject* caller, vtkObject* call_data);
  void signalNewSceneEvent();
  void signalSceneClosedEvent();
  void signalSceneAboutToBeClosedEvent();
  void signalMetadataAddedEvent();
  void signalImportProgressFeedbackEvent();
  void signalSaveProgressFeedbackEvent();
  void signalSceneAboutToBeImportedEvent();
  void signalSceneImportedEvent();
  void signalSceneRestoredEvent();

public Q_SLOTS:
  void listenNodeAddedEvent(bool listen);
  void listenNodeRemovedEvent(bool listen);
  void listenNewSceneEvent(bool listen);
  void listenSceneClosedEvent(bool listen);
  void listenSceneAboutToBeClosedEvent(bool listen);
  void listenMetadataAddedEvent(bool listen);
  void listenImportProgressFeedbackEvent(bool listen);
  void listenSaveProgressFeedbackEvent(bool listen);
  void listenSceneAboutToBeImportedEvent(bool listen);
  void listenSceneImportedEvent(bool listen);
  void listenSceneRestoredEvent(bool listen);

  /// Whether each event is also printed on standard output (default on).
  void setConsoleOutputEnabled(bool enabled);

  virtual void onNodeAddedEvent(vtkObject* caller, vtkObject* call_data);
  virtual void onNodeRemovedEvent(vtkObject* caller, vtkObject* call_data);
  virtual void onNewSceneEvent();
  virtual void onSceneClosedEvent();
  virtual void onSceneAboutToBeClosedEvent();
  virtual void onMetadataAddedEvent();
  virtual void onImportProgressFeedbackEvent();
  virtual void onSaveProgressFeedbackEvent();
  virtual void onSceneAboutToBeImportedEvent();
  virtual void onSceneImportedEvent();
  virtual void onSceneRestoredEvent();

protected:
  QScopedPointer<qKSDLEventLoggerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLEventLogger);
  Q_DISABLE_COPY(qKSDLEventLogger);
};

#endif
