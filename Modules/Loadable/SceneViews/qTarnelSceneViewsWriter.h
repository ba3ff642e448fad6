#ifndef qTarnelSceneViewsWriter_h
#define qTarnelSceneViewsWriter_h

#include "qTarnelSceneViewsModuleExport.h"

#include <qTarnelNodeWriter.h>

/// \brief Writes scene view nodes (their screenshot and captured states)
/// through their storage nodes, as every node writer does, and shows the
/// progress of a write that takes more than a second.
class QTARNELSCENEVIEWSMODULE_EXPORT qTarnelSceneViewsWriter : public qTarnelNodeWriter
{
  Q_OBJECT
public:
  typedef qTarnelNodeWriter Superclass;
  explicit qTarnelSceneViewsWriter(QObject* parent = nullptr);
  ~qTarnelSceneViewsWriter() override;

  bool write(const qTarnelIO::IOProperties& properties) override;

private:
  Q_DISABLE_COPY(qTarnelSceneViewsWriter);
};

#endif
