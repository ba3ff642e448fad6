/*
 * Loads a scene file into the current scene and then explains through the user messages why the
 * result may be incomplete. The scene carries the state between the steps: load() gives it the
 * URL, runs Connect() or Import(), and afterwards reads back the version and extensions last
 * loaded to compare them with the scene's own. These comparisons add messages but never change the
 * returned result. The version check has to come before the extension check, because its warning
 * is one of the things that trigger the latter.
 */
#include "qTarnelSceneReader.h"

#include "qTarnelSceneIOOptionsWidget.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>

#include <vtkKSDLAbstractLogic.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkCommand.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QSet>
#include <QStringList>

namespace
{
/// Major, minor and patch numbers compared in that order.
bool isNewer(const int file[3], const int application[3])
{
  // The first number that differs decides. For file 5.2.0 and application 5.1.9 the majors are
  // equal and 2 > 1 returns true, so the patch numbers are not looked at. Equal versions fall
  // through to false.
  for (int i = 0; i < 3; ++i)
  {
    if (file[i] != application[i])
    {
      return file[i] > application[i];
    }
  }
  return false;
}

QSet<QString> extensionSet(const char* extensions)
{
  QSet<QString> names;
  // A null pointer counts as an empty list. Empty parts and duplicates vanish: "A;;B;A" gives the
  // set {A, B}.
  for (const QString& name : QString::fromUtf8(extensions ? extensions : "").split(";", Qt::SkipEmptyParts))
  {
    names.insert(name);
  }
  return names;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSceneReaderPrivate
{
public:
  // The smart pointer holds a reference, so the logic stays alive at least as long as the reader.
  vtkSmartPointer<vtkKSDLAbstractLogic> CamerasLogic;
};

//-----------------------------------------------------------------------------
qTarnelSceneReader::qTarnelSceneReader(vtkKSDLAbstractLogic* camerasLogic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneReaderPrivate)
{
  Q_D(qTarnelSceneReader);
  d->CamerasLogic = camerasLogic;
}

//-----------------------------------------------------------------------------
qTarnelSceneReader::~qTarnelSceneReader() = default;

//-----------------------------------------------------------------------------
QString qTarnelSceneReader::description() const
{
  return tr("KSDL Scene");
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelSceneReader::fileType() const
{
  return QString("SceneFile");
}

//-----------------------------------------------------------------------------
qTarnelIOOptions* qTarnelSceneReader::options() const
{
  // The widget is made anew on each call and has no parent, so whoever receives it has to take
  // ownership.
  return new qTarnelSceneIOOptionsWidget;
}

//-----------------------------------------------------------------------------
QStringList qTarnelSceneReader::extensions() const
{
  return QStringList() << "*.ksdl";
}

//-----------------------------------------------------------------------------
bool qTarnelSceneReader::load(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    this->userMessages()->AddError(tr("No scene to load into.").toStdString());
    return false;
  }
  vtkKSDLMessageCollection* messages = this->userMessages();
  const QString fileName = properties.value("fileName").toString();
  // Must precede Connect() and Import(): both get null as their first argument, so the file name
  // reaches the scene through the URL alone.
  scene->SetURL(fileName.toUtf8().constData());
  // A missing "clear" means that the file is added to the scene.
  const bool clear = properties.value("clear", false).toBool();
  bool success = false;
  if (clear)
  {
    qDebug("Clear and import into main KSDL scene");
    success = scene->Connect(nullptr, messages) != 0;
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    // The default file type changes only when the scene was replaced successfully; an import
    // leaves it as it was.
    if (success && app && app->coreIOManager())
    {
      app->coreIOManager()->setDefaultSceneFileType(tr("KSDL Scene") + " (.ksdl)");
    }
  }
  else
  {
    // A missing "copyCameras" counts as true. The value decides about the warning and has no
    // influence on the import.
    if (!properties.value("copyCameras", true).toBool())
    {
      qWarning() << Q_FUNC_INFO
                 << ": copyCameras=false property is ignored, cameras are now always replaced in the scene";
    }
    success = scene->Import(nullptr, messages) != 0;
  }

  // Version check: another application, or a newer version.
  std::string application;
  std::string fileApplication;
  // ParseVersion() fills four numbers, but isNewer() and the message text use the first three.
  int applicationVersion[4] = { 0, 0, 0, 0 };
  int fileVersion[4] = { 0, 0, 0, 0 };
  // Both versions must parse, otherwise nothing is compared. The check also runs after a failed
  // load, where a version difference may be the explanation.
  if (vtkKSDLScene::ParseVersion(scene->GetVersion(), application, applicationVersion[0], applicationVersion[1],
        applicationVersion[2], applicationVersion[3]) &&
      vtkKSDLScene::ParseVersion(scene->GetLastLoadedVersion(), fileApplication, fileVersion[0], fileVersion[1],
        fileVersion[2], fileVersion[3]))
  {
    QStringList texts;
    if (fileApplication != application)
    {
      texts << tr("The scene file was saved with %1 application (this application is %2).")
                 .arg(QString::fromStdString(fileApplication), QString::fromStdString(application));
    }
    if (isNewer(fileVersion, applicationVersion))
    {
      texts
        << tr("The scene file was created with a newer version of the application (%1) than the current "
              "version (%2).")
             .arg(QString("%1.%2.%3").arg(fileVersion[0]).arg(fileVersion[1]).arg(fileVersion[2]),
               QString("%1.%2.%3").arg(applicationVersion[0]).arg(applicationVersion[1]).arg(applicationVersion[2]));
    }
    // Both findings can apply to the same file; they are joined into one warning.
    if (!texts.isEmpty())
    {
      texts << tr("The scene may not load correctly.");
      messages->AddWarning(texts.join(" ").toStdString());
    }
  }

  // Extensions of the file that are not installed now, when anything went
  // wrong.
  if (!success || messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0 ||
      messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) > 0)
  {
    const QString installed = QString::fromUtf8(scene->GetExtensions() ? scene->GetExtensions() : "");
    const QString saved = QString::fromUtf8(scene->GetLastLoadedExtensions() ? scene->GetLastLoadedExtensions() : "");
    // A quick comparison of the raw texts. Lists that differ in order alone, such as "A;B" and
    // "B;A", pass it but leave an empty difference below and give no message.
    if (installed != saved)
    {
      // Saved "A;B;C" against installed "B;D" leaves A and C. D, installed now but absent from the
      // file, is not reported.
      QStringList missing =
        (extensionSet(scene->GetLastLoadedExtensions()) - extensionSet(scene->GetExtensions())).values();
      // A QSet has no defined order; sorting keeps the message the same from run to run.
      missing.sort();
      if (!missing.isEmpty())
      {
        messages->AddInformation(tr("These extensions were installed when the scene was saved but not installed "
                                    "now: %1. These extensions may be required for successful loading of the scene.")
                                   .arg(missing.join(", "))
                                   .toStdString());
      }
    }
  }
  return success;
}
