#ifndef qTarnelCLIModule_h
#define qTarnelCLIModule_h

#include "qTarnelBaseQTCLIExport.h"

#include <qTarnelAbstractModule.h>

#include <QImage>
#include <QScopedPointer>

#include <string>

class ModuleDescription;
class ModuleLogo;
class qTarnelCLIModulePrivate;
class vtkTarnelCLIModuleLogic;

/// \brief The module of one command-line tool.
///
/// A command-line factory creates it, sets the module type and entry point,
/// hands it the tool's XML description and its file's path. Title,
/// categories, index, help, acknowledgement, contributors and logo come
/// from the description; texts are translated in the context "CLI_"
/// followed by the module name. The logic is a vtkTarnelCLIModuleLogic, the
/// panel a qTarnelCLIModuleWidget.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIModule : public qTarnelAbstractModule
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModule Superclass;
  typedef qTarnelCLIModulePrivate Pimpl;
  explicit qTarnelCLIModule(QWidget* parent = nullptr);
  ~qTarnelCLIModule() override;

  QString title() const override;
  QStringList categories() const override;
  int index() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList associatedNodeTypes() const override;
  QImage logo() const override;

  /// Parses \a xml into the description; the fields set before (type,
  /// target, location, target callback, logo) stay. A parsed description
  /// is registered with the parameter-set node class.
  void setXmlModuleDescription(const QString& xml);
  ModuleDescription& moduleDescription();

  void setEntryPoint(const QString& entryPoint);
  QString entryPoint() const;
  void setModuleType(const QString& moduleType);
  QString moduleType() const;
  void setTempDirectory(const QString& tempDirectory);
  QString tempDirectory() const;
  void setLogo(const ModuleLogo& logo);

  /// The logo as a picture; null when the logo is empty.
  static QImage moduleLogoToImage(const ModuleLogo& logo);

  /// The module's logic when it is a command-line logic.
  Q_INVOKABLE vtkTarnelCLIModuleLogic* cliModuleLogic();

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;
  QString translate(const std::string& text) const;

  QScopedPointer<qTarnelCLIModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLIModule);
  Q_DISABLE_COPY(qTarnelCLIModule);
};

#endif
