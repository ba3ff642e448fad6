#ifndef qTarnelCorePythonTestIO_h
#define qTarnelCorePythonTestIO_h

// A plain-text reader and writer ("TextFile", *.txt) over the scene's text
// nodes, standing in for the readers and writers a module registers, and the
// registration that a scripted module does for the reader and writer classes
// of its Python source.

#include "PythonQtPythonInclude.h"

#include "qTarnelCoreIOManager.h"
#include "qTarnelFileReader.h"
#include "qTarnelFileWriter.h"
#include "qTarnelScriptedFileReader.h"
#include "qTarnelScriptedFileWriter.h"
#include "qTarnelScriptedUtils.h"

#include <PythonQt.h>

#include <QFile>
#include <QFileInfo>

#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>

class qTarnelTestTextReader : public qTarnelFileReader
{
public:
  using qTarnelFileReader::qTarnelFileReader;
  QString description() const override { return "Test text"; }
  IOFileType fileType() const override { return "TextFile"; }
  QStringList extensions() const override { return QStringList() << "Text (*.txt)"; }
  bool load(const IOProperties& properties) override
  {
    QFile file(properties.value("fileName").toString());
    if (!this->ksdlScene() || !file.open(QIODevice::ReadOnly))
    {
      this->setLoadedNodes(QStringList());
      return false;
    }
    vtkKSDLNode* node = this->ksdlScene()->AddNewNodeByClass("vtkKSDLTextNode",
      QFileInfo(file.fileName()).completeBaseName().toStdString());
    vtkKSDLTextNode* textNode = vtkKSDLTextNode::SafeDownCast(node);
    if (!textNode)
    {
      this->setLoadedNodes(QStringList());
      return false;
    }
    textNode->SetText(file.readAll().toStdString());
    this->setLoadedNodes(QStringList() << QString::fromUtf8(textNode->GetID()));
    return true;
  }
};

class qTarnelTestTextWriter : public qTarnelFileWriter
{
public:
  using qTarnelFileWriter::qTarnelFileWriter;
  QString description() const override { return "Test text"; }
  IOFileType fileType() const override { return "TextFile"; }
  bool canWriteObject(vtkObject* object) const override { return vtkKSDLTextNode::SafeDownCast(object) != nullptr; }
  QStringList extensions(vtkObject*) const override { return QStringList() << "Text (*.txt)"; }
  bool write(const qTarnelIO::IOProperties& properties) override
  {
    vtkKSDLTextNode* node = this->ksdlScene() ? vtkKSDLTextNode::SafeDownCast(this->ksdlScene()->GetNodeByID(
                                                  properties.value("nodeID").toString().toStdString()))
                                              : nullptr;
    QFile file(properties.value("fileName").toString());
    if (!node || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
      this->setWrittenNodes(QStringList());
      return false;
    }
    file.write(node->GetText());
    this->setWrittenNodes(QStringList() << properties.value("nodeID").toString());
    return true;
  }
};

/// What a scripted module does at IO registration: load its source as a
/// module, then bind a writer and a reader to it and register those whose
/// binding succeeded. Returns the number registered.
inline int registerScriptedIO(qTarnelCoreIOManager* ioManager, const QString& sourcePath)
{
  PyObject* mainDict = PyModule_GetDict(PythonQt::self()->getMainModule());
  if (!qTarnelScriptedUtils::loadSourceAsModule(QFileInfo(sourcePath).baseName(), sourcePath, mainDict, mainDict))
  {
    return 0;
  }
  int registered = 0;
  qTarnelScriptedFileWriter* writer = new qTarnelScriptedFileWriter;
  if (writer->setPythonSource(sourcePath, QString(), true))
  {
    ioManager->registerIO(writer);
    ++registered;
  }
  else
  {
    delete writer;
  }
  qTarnelScriptedFileReader* reader = new qTarnelScriptedFileReader;
  if (reader->setPythonSource(sourcePath, QString(), true))
  {
    ioManager->registerIO(reader);
    ++registered;
  }
  else
  {
    delete reader;
  }
  return registered;
}

#endif
