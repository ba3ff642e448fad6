#ifndef qTarnelAnnotationsReader_h
#define qTarnelAnnotationsReader_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelAnnotationsReaderPrivate;
class vtkTarnelMarkupsLogic;

/// \brief Reader of files of the former annotations module ("AnnotationFile",
/// .acsv): the markups logic loads them as a point list, a line (ruler) or
/// an ROI, as the options choose ("fiducial", "ruler", "roi"), named by
/// "name" or after the file.
class QTARNELMARKUPSMODULE_EXPORT qTarnelAnnotationsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  qTarnelAnnotationsReader(QObject* parent = nullptr);
  qTarnelAnnotationsReader(vtkTarnelMarkupsLogic* logic, QObject* parent = nullptr);
  ~qTarnelAnnotationsReader() override;

  void setMarkupsLogic(vtkTarnelMarkupsLogic* logic);
  vtkTarnelMarkupsLogic* markupsLogic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  /// A new qTarnelAnnotationsIOOptionsWidget (owned by the caller).
  qTarnelIOOptions* options() const override;
  QStringList extensions() const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelAnnotationsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAnnotationsReader);
  Q_DISABLE_COPY(qTarnelAnnotationsReader);
};

#endif
