#ifndef qTarnelMarkupsWriter_h
#define qTarnelMarkupsWriter_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelNodeWriter.h>

class vtkKSDLStorableNode;

/// \brief Writer of markups nodes ("MarkupsFile"): the node writer with the
/// storage node matched to the chosen file first, the legacy point-list
/// storage node for its extensions (.fcsv), the node's own default storage
/// node (JSON markups) for any other.
class QTARNELMARKUPSMODULE_EXPORT qTarnelMarkupsWriter : public qTarnelNodeWriter
{
  Q_OBJECT
public:
  typedef qTarnelNodeWriter Superclass;
  qTarnelMarkupsWriter(QObject* parent = nullptr);
  ~qTarnelMarkupsWriter() override;

  /// The JSON storage node's file types, then the point-list storage node's.
  QStringList extensions(vtkObject* object) const override;
  bool write(const qTarnelIO::IOProperties& properties) override;

protected:
  /// Gives \a node a storage node of \a className unless it has one (or one
  /// of a subclass); the previous storage node is removed from the scene.
  void setStorageNodeClass(vtkKSDLStorableNode* node, const QString& className);

private:
  Q_DISABLE_COPY(qTarnelMarkupsWriter);
};

#endif
