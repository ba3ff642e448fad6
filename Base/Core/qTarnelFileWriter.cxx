/*
 * Supplies the defaults of a file writer: it accepts no object, writes nothing and keeps the list
 * of written node identifiers, which write() empties so that results of an earlier call do not
 * linger.
 */
#include "qTarnelFileWriter.h"

class qTarnelFileWriterPrivate
{
public:
  QStringList WrittenNodes;
};

qTarnelFileWriter::qTarnelFileWriter(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelFileWriterPrivate)
{
}

qTarnelFileWriter::~qTarnelFileWriter() = default;

bool qTarnelFileWriter::canWriteObject(vtkObject* object) const
{
  Q_UNUSED(object);
  return false;
}

double qTarnelFileWriter::canWriteObjectConfidence(vtkObject* object) const
{
  return this->canWriteObject(object) ? 0.5 : 0.0;
}

bool qTarnelFileWriter::write(const qTarnelIO::IOProperties& properties)
{
  Q_UNUSED(properties);
  Q_D(qTarnelFileWriter);
  d->WrittenNodes.clear();
  return false;
}

QStringList qTarnelFileWriter::writtenNodes() const
{
  Q_D(const qTarnelFileWriter);
  return d->WrittenNodes;
}

void qTarnelFileWriter::setWrittenNodes(const QStringList& nodes)
{
  Q_D(qTarnelFileWriter);
  d->WrittenNodes = nodes;
}
