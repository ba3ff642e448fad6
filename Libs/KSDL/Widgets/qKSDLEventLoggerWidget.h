#ifndef qKSDLEventLoggerWidget_h
#define qKSDLEventLoggerWidget_h

#include "qKSDLWidgetsExport.h"

#include <QWidget>

class vtkKSDLScene;
class vtkObject;
class qKSDLEventLoggerWidgetPrivate;

/// \brief Diagnostic window that writes one line per scene event reported
/// by its qKSDLEventLogger ("NodeAdded: vtkKSDLModelNode", "SceneClosed", ...).
class QKSDLWIDGETS_EXPORT qKSDLEventLoggerWidget : public QWidget
{
  Q_OBJECT

public:
  typedef QWidget Superclass;
  explicit qKSDLEventLoggerWidget(QWidget* parent = nullptr);
  ~qKSDLEventLoggerWidget() override;

public Q_SLOTS:
  /// Logs the events of \a scene (instead of the previous scene's).
  void setKSDLScene(vtkKSDLScene* scene);
  /// Console output of the logger; the widget's own lines do not depend on it.
  void setConsoleOutputEnabled(bool enabled);

protected Q_SLOTS:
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
  QScopedPointer<qKSDLEventLoggerWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLEventLoggerWidget);
  Q_DISABLE_COPY(qKSDLEventLoggerWidget);
};

#endif
