#include "qTarnelTablesReader.h"

#include <vtkTarnelTablesLogic.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTableNode.h>

#include <vtkSQLDatabase.h>
#include <vtkSQLiteDatabase.h>
#include <vtkSmartPointer.h>

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace
{
qTarnelTablesReader::PasswordPrompt& passwordPrompt()
{
  static qTarnelTablesReader::PasswordPrompt prompt;
  return prompt;
}

bool askPassword(QString& password)
{
  if (passwordPrompt())
  {
    return passwordPrompt()(password);
  }
  bool ok = false;
  password = QInputDialog::getText(nullptr, "QInputDialog::getText()", QObject::tr("Database Password:"),
    QLineEdit::Password, QString(), &ok);
  return ok;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelTablesReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelTablesLogic> Logic;
};

//-----------------------------------------------------------------------------
qTarnelTablesReader::qTarnelTablesReader(QObject* parent)
  : qTarnelTablesReader(nullptr, parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTablesReader::qTarnelTablesReader(vtkTarnelTablesLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTablesReaderPrivate)
{
  this->setLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelTablesReader::~qTarnelTablesReader() = default;

//-----------------------------------------------------------------------------
void qTarnelTablesReader::setPasswordPrompt(PasswordPrompt prompt)
{
  passwordPrompt() = std::move(prompt);
}

//-----------------------------------------------------------------------------
void qTarnelTablesReader::setLogic(vtkTarnelTablesLogic* logic)
{
  Q_D(qTarnelTablesReader);
  d->Logic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelTablesLogic* qTarnelTablesReader::logic() const
{
  Q_D(const qTarnelTablesReader);
  return d->Logic;
}

//-----------------------------------------------------------------------------
QString qTarnelTablesReader::description() const
{
  return "Table";
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelTablesReader::fileType() const
{
  return QString("TableFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTablesReader::extensions() const
{
  return QStringList() << "Table (*.tsv)"
                       << "Table (*.csv)"
                       << "Table (*.txt)"
                       << "Table (*.db)"
                       << "Table (*.db3)"
                       << "Table (*.sqlite)"
                       << "Table (*.sqlite3)";
}

//-----------------------------------------------------------------------------
double qTarnelTablesReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  if (confidence > 0.0 && fileName.toUpper().endsWith("TXT"))
  {
    return 0.4;
  }
  return confidence;
}

//-----------------------------------------------------------------------------
bool qTarnelTablesReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelTablesReader);
  const QString fileName = properties.value("fileName").toString();
  this->userMessages()->ClearMessages();

  QString name = QFileInfo(fileName).fileName();
  name = name.left(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
  if (properties.contains("name"))
  {
    name = properties.value("name").toString();
  }
  vtkKSDLScene* scene = this->ksdlScene();
  if (scene)
  {
    name = QString::fromStdString(scene->GetUniqueNameByString(name.toUtf8().constData()));
  }

  const std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName.toUtf8().constData());
  if (extension.empty())
  {
    this->userMessages()->AddError(
      QString("Table reading failed: no file extension specified: %1").arg(fileName).toUtf8().constData());
    this->setLoadedNodes(QStringList());
    return false;
  }

  std::string password;
  if (extension == ".db" || extension == ".db3" || extension == ".sqlite" || extension == ".sqlite3")
  {
    const std::string url = std::string("sqlite://") + fileName.toUtf8().constData();
    vtkSmartPointer<vtkSQLDatabase> database =
      vtkSmartPointer<vtkSQLDatabase>::Take(vtkSQLDatabase::CreateFromURL(url.c_str()));
    vtkSQLiteDatabase* sqlite = vtkSQLiteDatabase::SafeDownCast(database);
    if (sqlite && !sqlite->Open("", vtkSQLiteDatabase::USE_EXISTING))
    {
      QString text;
      if (askPassword(text) && !text.isEmpty())
      {
        password = text.toUtf8().constData();
      }
    }
    // The test connection is closed here; the password is not kept.
  }

  if (d->Logic)
  {
    if (scene && !d->Logic->GetKSDLScene())
    {
      d->Logic->SetKSDLScene(scene);
    }
    vtkKSDLTableNode* node = d->Logic->AddTable(fileName.toUtf8().constData(), name.toUtf8().constData(), true,
      password.c_str(), this->userMessages());
    password.assign(password.size(), '\0');
    if (node)
    {
      if (vtkKSDLApplicationLogic* appLogic = d->Logic->GetKSDLApplicationLogic())
      {
        if (vtkKSDLSelectionNode* selectionNode = appLogic->GetSelectionNode())
        {
          selectionNode->SetActiveTableID(node->GetID());
        }
        appLogic->PropagateTableSelection();
      }
      this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
      return true;
    }
  }
  this->userMessages()->AddError(QString("Failed to read table from  '%1'").arg(fileName).toUtf8().constData());
  this->setLoadedNodes(QStringList());
  return false;
}
