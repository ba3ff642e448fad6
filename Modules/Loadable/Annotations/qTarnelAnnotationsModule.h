#ifndef qTarnelAnnotationsModule_h
#define qTarnelAnnotationsModule_h

#include "qTarnelAnnotationsModuleExport.h"

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelAnnotationsModulePrivate;

/// \brief The Annotations module: the annotation node classes of older
/// scenes and their logic, and the scene snapshot dialog.
///
/// It has no panel (so it is a hidden module). The application's screenshot
/// command finds it by its name "Annotations" and calls its slot
/// showScreenshotDialog(), which opens the snapshot dialog: the capture is
/// stored as a snapshot node of the scene when the user accepts it.
class QTARNELANNOTATIONSMODULE_EXPORT qTarnelAnnotationsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelAnnotationsModule(QObject* parent = nullptr);
  ~qTarnelAnnotationsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

public Q_SLOTS:
  /// Opens the snapshot dialog (made on the first call, with the main
  /// window as its parent), window-modal, ready for a new capture; returns
  /// at once.
  void showScreenshotDialog();

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelAnnotationsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAnnotationsModule);
  Q_DISABLE_COPY(qTarnelAnnotationsModule);
};

#endif
