#ifndef qTarnelTablesModule_h
#define qTarnelTablesModule_h

#include "qTarnelTablesModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Tables module: reads delimited text tables and SQLite
/// databases (the "TableFile" reader), writes table nodes, shows tables in
/// the subject hierarchy and views and edits them in its panel.
class QTARNELTABLESMODULE_EXPORT qTarnelTablesModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelTablesModule(QObject* parent = nullptr);
  ~qTarnelTablesModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  /// Registers the table reader (with the module's logic), the table writer
  /// and the "Tables" subject hierarchy plug-in.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelTablesModule);
};

#endif
