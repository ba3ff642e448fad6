#ifndef qTarnelTemplateKeyModule_h
#define qTarnelTemplateKeyModule_h

#include <qTarnelLoadableModule.h>

/// \brief The custom-markups example as a module: its logic registers the
/// "TestLine" markups type with the Markups module, so that test lines are
/// created from the markups tool bar and the Markups panel, placed and
/// edited in the views like the built-in types; its set-up registers the
/// type's options section with the Markups panel. The module has no panel
/// of its own and is hidden from the module lists; it is associated with no
/// node type, so that test lines are edited in the Markups panel (the
/// Markups module takes every markups node).
class qTarnelTemplateKeyModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelTemplateKeyModule(QObject* parent = nullptr);
  ~qTarnelTemplateKeyModule() override;

  QString title() const override;
  QStringList categories() const override;
  bool isHidden() const override;
  QStringList dependencies() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList contributors() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelTemplateKeyModule);
};

#endif
