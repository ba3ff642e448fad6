#include "qTarnelIO.h"

#include <vtkKSDLMessageCollection.h>
#include <vtkSmartPointer.h>

class qTarnelIOPrivate
{
  Q_DECLARE_PUBLIC(qTarnelIO);

public:
  explicit qTarnelIOPrivate(qTarnelIO& object)
    : q_ptr(&object)
  {
  }
  qTarnelIO* q_ptr;
  vtkSmartPointer<vtkKSDLMessageCollection> UserMessages = vtkSmartPointer<vtkKSDLMessageCollection>::New();
};

qTarnelIO::qTarnelIO(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelIOPrivate(*this))
{
  qTarnelIO::registerMetaTypes();
}

qTarnelIO::~qTarnelIO() = default;

void qTarnelIO::registerMetaTypes()
{
  qRegisterMetaType<qTarnelIO::IOFileType>("qTarnelIO::IOFileType");
  qRegisterMetaType<qTarnelIO::IOProperties>("qTarnelIO::IOProperties");
  // The readers' and writers' own methods name the types without their
  // class.
  qRegisterMetaType<qTarnelIO::IOFileType>("IOFileType");
  qRegisterMetaType<qTarnelIO::IOProperties>("IOProperties");
  // Lists of requests (exportNodes with maps) reach the invokable methods
  // from scripts under the name the methods declare.
  qRegisterMetaType<QList<qTarnelIO::IOProperties>>("QList<qTarnelIO::IOProperties>");
}

qTarnelIOOptions* qTarnelIO::options() const
{
  return nullptr;
}

vtkKSDLMessageCollection* qTarnelIO::userMessages() const
{
  Q_D(const qTarnelIO);
  return d->UserMessages;
}
