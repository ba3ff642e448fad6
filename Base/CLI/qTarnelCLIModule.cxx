/*
 * Presents one command-line tool as an application module whose texts, logo and logic come from a
 * single ModuleDescription held in the private class. A factory fills that description through the
 * setters and setXmlModuleDescription(); the getters then read it on each call and keep no copies.
 * createLogic() passes the description on to the logic, so it has to be complete before the logic
 * is created.
 */
#include "qTarnelCLIModule.h"

#include "qTarnelCLIModuleWidget.h"

#include <qTarnelCoreApplication.h>

#include <ctkWidgetsUtils.h>

#include <ModuleDescription.h>
#include <ModuleDescriptionParser.h>
#include <ModuleLogo.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkTarnelCLIModuleLogic.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>

class qTarnelCLIModulePrivate
{
public:
  QString TempDirectory;
  ModuleDescription Description;
};

qTarnelCLIModule::qTarnelCLIModule(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qTarnelCLIModulePrivate)
{
}

qTarnelCLIModule::~qTarnelCLIModule() = default;

QString qTarnelCLIModule::translate(const std::string& text) const
{
  // The bytes are kept in a local variable because translate() takes a plain pointer, which must
  // stay valid during the call. A module named "Blur" uses the context "CLI_Blur".
  const QByteArray context = QString("CLI_" + this->name()).toUtf8();
  return QCoreApplication::translate(context.constData(), text.c_str());
}

QString qTarnelCLIModule::title() const
{
  Q_D(const qTarnelCLIModule);
  return this->translate(d->Description.GetTitle());
}

QStringList qTarnelCLIModule::categories() const
{
  Q_D(const qTarnelCLIModule);
  QStringList categories;
  // Semicolons separate categories and dots separate levels: "Filtering.Denoising;Legacy" gives
  // two entries. Each level is translated on its own and the dots are put back, so "Filtering"
  // needs one translation for all its subcategories. An empty text gives a list with one empty
  // entry.
  const QString text = QString::fromStdString(d->Description.GetCategory());
  for (const QString& category : text.split(';'))
  {
    QStringList pieces;
    for (const QString& piece : category.split('.'))
    {
      pieces << QCoreApplication::translate("qTarnelAbstractCoreModule", piece.toUtf8().constData());
    }
    categories << pieces.join('.');
  }
  return categories;
}

int qTarnelCLIModule::index() const
{
  Q_D(const qTarnelCLIModule);
  bool ok = false;
  const int value = QString::fromStdString(d->Description.GetIndex()).toInt(&ok, 10);
  // Text that is empty or not a whole decimal number gives -1, while "12" gives 12.
  return ok ? value : -1;
}

QStringList qTarnelCLIModule::contributors() const
{
  Q_D(const qTarnelCLIModule);
  return QStringList() << QString::fromStdString(d->Description.GetContributor());
}

QString qTarnelCLIModule::helpText() const
{
  Q_D(const qTarnelCLIModule);
  QString help = this->translate(d->Description.GetDescription());
  const QString link = QString::fromStdString(d->Description.GetDocumentationURL());
  if (!link.isEmpty())
  {
    // Both values are filled in by one arg() call, so a percent sequence inside the link, such as
    // "%20", is not taken for a place marker of the second value.
    const QString anchor = QString("<a href=\"%1\">%2</a>").arg(link, tr("online documentation"));
    help += QString("<p>%1</p>").arg(tr("For more information see the %1.").arg(anchor));
  }
  return help;
}

QString qTarnelCLIModule::acknowledgementText() const
{
  Q_D(const qTarnelCLIModule);
  return this->translate(d->Description.GetAcknowledgements());
}

QStringList qTarnelCLIModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLCommandLineModuleNode";
}

QImage qTarnelCLIModule::logo() const
{
  Q_D(const qTarnelCLIModule);
  return moduleLogoToImage(d->Description.GetLogo());
}

QImage qTarnelCLIModule::moduleLogoToImage(const ModuleLogo& logo)
{
  if (logo.GetBufferLength() == 0)
  {
    return QImage();
  }
  return ctk::kwIconToQImage(reinterpret_cast<const unsigned char*>(logo.GetLogo()), logo.GetWidth(), logo.GetHeight(),
    logo.GetPixelSize(), logo.GetBufferLength(), logo.GetOptions());
}

void qTarnelCLIModule::setXmlModuleDescription(const QString& xml)
{
  Q_D(qTarnelCLIModule);
  ModuleDescriptionParser parser;
  // The parser returns 0 on success. After a failure nothing is registered and the caller gets no
  // result, just the warning in the log.
  if (parser.Parse(xml.toUtf8().toStdString(), d->Description) != 0)
  {
    qWarning() << "Failed to parse xml module description:\n" << xml;
    return;
  }
  vtkKSDLCommandLineModuleNode::RegisterModuleDescription(d->Description);
}

ModuleDescription& qTarnelCLIModule::moduleDescription()
{
  Q_D(qTarnelCLIModule);
  // This is the module's own description, not a copy: the factory writes target, logo and callback
  // through it, and the reference is valid only while the module lives.
  return d->Description;
}

void qTarnelCLIModule::setEntryPoint(const QString& entryPoint)
{
  Q_D(qTarnelCLIModule);
  d->Description.SetTarget(entryPoint.toUtf8().toStdString());
}

QString qTarnelCLIModule::entryPoint() const
{
  Q_D(const qTarnelCLIModule);
  return QString::fromUtf8(d->Description.GetTarget().c_str());
}

void qTarnelCLIModule::setModuleType(const QString& moduleType)
{
  Q_D(qTarnelCLIModule);
  d->Description.SetType(moduleType.toUtf8().toStdString());
}

QString qTarnelCLIModule::moduleType() const
{
  Q_D(const qTarnelCLIModule);
  return QString::fromUtf8(d->Description.GetType().c_str());
}

void qTarnelCLIModule::setTempDirectory(const QString& tempDirectory)
{
  Q_D(qTarnelCLIModule);
  d->TempDirectory = tempDirectory;
}

QString qTarnelCLIModule::tempDirectory() const
{
  Q_D(const qTarnelCLIModule);
  return d->TempDirectory;
}

void qTarnelCLIModule::setLogo(const ModuleLogo& logo)
{
  Q_D(qTarnelCLIModule);
  d->Description.SetLogo(logo);
}

vtkTarnelCLIModuleLogic* qTarnelCLIModule::cliModuleLogic()
{
  // Null when the logic is missing or of another class, so callers have to test the result.
  return vtkTarnelCLIModuleLogic::SafeDownCast(this->logic());
}

void qTarnelCLIModule::setup() {}

qTarnelAbstractModuleRepresentation* qTarnelCLIModule::createWidgetRepresentation()
{
  return new qTarnelCLIModuleWidget;
}

vtkKSDLAbstractLogic* qTarnelCLIModule::createLogic()
{
  Q_D(qTarnelCLIModule);
  // New() returns an object holding one reference, which passes to the caller together with the
  // pointer.
  vtkTarnelCLIModuleLogic* logic = vtkTarnelCLIModuleLogic::New();
  logic->SetDefaultModuleDescription(d->Description);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  // Without an application or settings the logic keeps its own default. The setting counts as
  // false when absent, so temporary files are kept only on explicit request.
  if (settings && settings->value("Developer/PreserveCLIModuleDataFiles", false).toBool())
  {
    logic->DeleteTemporaryFilesOff();
  }
  // Only the exact text "false" turns in-memory transfer off; a tool that does not declare the
  // parameter leaves the logic's default.
  if (d->Description.GetParameterValue("AllowInMemoryTransfer") == "false")
  {
    logic->SetAllowInMemoryTransfer(0);
  }
  return logic;
}
