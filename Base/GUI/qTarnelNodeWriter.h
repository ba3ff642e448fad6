#ifndef qTarnelNodeWriter_h
#define qTarnelNodeWriter_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelFileWriter.h>

#include <QScopedPointer>
#include <QStringList>

class vtkKSDLNode;
class qTarnelNodeWriterPrivate;

/// \brief Writes storable nodes of the classes it accepts through their
/// storage nodes, in the format the storage node derives from the file name
/// and the requested "fileFormat", with the requested compression.
///
/// Modules register one per node family (for example "Volumes", file type
/// "VolumeFile", class "vtkKSDLVolumeNode"). Its options widget offers the
/// compression of the node's storage node.
class QTARNELBASEQTGUI_EXPORT qTarnelNodeWriter : public qTarnelFileWriter
{
  Q_OBJECT
  Q_PROPERTY(bool supportUseCompression READ supportUseCompression WRITE setSupportUseCompression)
public:
  typedef qTarnelFileWriter Superclass;
  qTarnelNodeWriter(const QString& description, const qTarnelIO::IOFileType& fileType,
    const QStringList& nodeClassNames, bool supportUseCompression, QObject* parent = nullptr);
  ~qTarnelNodeWriter() override;

  void setNodeClassNames(const QStringList& nodeClassNames);
  QStringList nodeClassNames() const;
  void setSupportUseCompression(bool support);
  bool supportUseCompression() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  /// A new qTarnelNodeWriterOptionsWidget (owned by the caller).
  qTarnelIOOptions* options() const override;
  /// True for storable nodes of one of the accepted classes (or subclasses).
  bool canWriteObject(vtkObject* object) const override;
  /// The formats the node's storage node writes; for a node without storage
  /// node, those of the storage node it would get (the scene is not changed).
  QStringList extensions(vtkObject* object) const override;
  /// Writes the node of "nodeID" to "fileName" through its storage node
  /// (made when it has none), with "fileFormat", "useCompression" and
  /// "compressionParameter" when given.
  bool write(const qTarnelIO::IOProperties& properties) override;

  /// The node of \a id in the writer's scene, or null.
  virtual vtkKSDLNode* getNodeByID(const char* id) const;

protected:
  QScopedPointer<qTarnelNodeWriterPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelNodeWriter);
  Q_DISABLE_COPY(qTarnelNodeWriter);
};

#endif
