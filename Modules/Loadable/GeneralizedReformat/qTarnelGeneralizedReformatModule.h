/*
 * Declares the plugin class through which the application loads the module; the metadata and
 * interface macros let Qt's plugin system recognise it. Public overrides describe the module, and
 * the protected ones supply its logic and stand in for its panel.
 */
#ifndef qTarnelGeneralizedReformatModule_h
#define qTarnelGeneralizedReformatModule_h

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelGeneralizedReformatModulePrivate;

/// \brief The Generalized Reformat module: volumes straightened along a
/// markups curve and projected, through its logic (it has no panel).
class qTarnelGeneralizedReformatModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelGeneralizedReformatModule(QObject* parent = nullptr);
  ~qTarnelGeneralizedReformatModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QIcon icon() const override;

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  // The scoped pointer deletes a type that is only forward-declared here, so the destructor has to
  // be defined in the .cxx file, where that type is complete.
  QScopedPointer<qTarnelGeneralizedReformatModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelGeneralizedReformatModule);
  Q_DISABLE_COPY(qTarnelGeneralizedReformatModule);
};

#endif
