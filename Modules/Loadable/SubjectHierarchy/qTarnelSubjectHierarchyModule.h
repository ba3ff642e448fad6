#ifndef qTarnelSubjectHierarchyModule_h
#define qTarnelSubjectHierarchyModule_h

#include <qTarnelLoadableModule.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyModulePrivate;

/// \brief The Subject Hierarchy module: it brings the subject hierarchy
/// plug-ins to life.
///
/// Creating its logic creates the one plug-in logic (which registers the
/// built-in plug-ins) and gives it to the plug-in handler; the module's
/// scene reaches the plug-in logic whenever the module logic changes. Its
/// setup adds the "Subject hierarchy" settings page and imports the
/// scripting library. The module is hidden: the hierarchy is shown and
/// edited in the subject hierarchy tree views of other modules' panels.
class qTarnelSubjectHierarchyModule : public qTarnelLoadableModule
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelSubjectHierarchyModule(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyModule() override;

  QString title() const override;
  QStringList categories() const override;
  bool isHidden() const override;
  QIcon icon() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList contributors() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

protected Q_SLOTS:
  /// Gives the module's scene to the plug-in logic when it holds another.
  void onLogicModified();

protected:
  QScopedPointer<qTarnelSubjectHierarchyModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyModule);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyModule);
};

#endif
