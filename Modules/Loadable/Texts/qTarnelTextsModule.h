#ifndef qTarnelTextsModule_h
#define qTarnelTextsModule_h

#include "qTarnelTextsModuleExport.h"

#include <qTarnelLoadableModule.h>

/// \brief The Texts module: reads text, XML and JSON files into text nodes
/// (the "TextFile" reader), writes text nodes, shows them in the subject
/// hierarchy and views and edits them in its panel.
class QTARNELTEXTSMODULE_EXPORT qTarnelTextsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelTextsModule(QObject* parent = nullptr);
  ~qTarnelTextsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  /// With a GUI application: registers the texts reader, the text node
  /// writer and the "Texts" subject hierarchy plug-in.
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelTextsModule);
};

#endif
