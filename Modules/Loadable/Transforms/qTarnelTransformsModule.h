#ifndef qTarnelTransformsModule_h
#define qTarnelTransformsModule_h

#include "qTarnelTransformsModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Transforms module: makes transforms a data type of the
/// application. Its set-up registers the transform file reader and the
/// transform writer with the IO manager.
class QTARNELTRANSFORMSMODULE_EXPORT qTarnelTransformsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelTransformsModule(QObject* parent = nullptr);
  ~qTarnelTransformsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelTransformsModule);
};

#endif
