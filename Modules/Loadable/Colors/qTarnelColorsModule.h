#ifndef qTarnelColorsModule_h
#define qTarnelColorsModule_h

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelColorsModulePrivate;

/// \brief The Colors module: colour look-up tables (colour nodes).
///
/// Its setup links the colour logic with the application logic, registers
/// the colour table reader and a writer of colour nodes, and loads the
/// user's extra colour files named by "QTCoreModules/Colors/ColorFilePaths".
class qTarnelColorsModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelColorsModule(QObject* parent = nullptr);
  ~qTarnelColorsModule() override;

  QString title() const override;
  QStringList categories() const override;
  QIcon icon() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList contributors() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  /// The colour picker of the colour dialogs follows the module's scene.
  void setKSDLScene(vtkKSDLScene* scene) override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

  QScopedPointer<qTarnelColorsModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelColorsModule);
  Q_DISABLE_COPY(qTarnelColorsModule);
};

#endif
