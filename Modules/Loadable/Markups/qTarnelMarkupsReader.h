#ifndef qTarnelMarkupsReader_h
#define qTarnelMarkupsReader_h

#include "qTarnelMarkupsModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelMarkupsReaderPrivate;
class vtkTarnelMarkupsLogic;

/// \brief Reader of the "MarkupsFile" type: JSON markups files (.mrk.json,
/// .json) and legacy point lists (.fcsv), loaded by the markups logic. A
/// plain .json file is taken (0.6) when its first 300 characters name the
/// markups schema, and left to others (0.4) otherwise.
class QTARNELMARKUPSMODULE_EXPORT qTarnelMarkupsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  qTarnelMarkupsReader(QObject* parent = nullptr);
  qTarnelMarkupsReader(vtkTarnelMarkupsLogic* logic, QObject* parent = nullptr);
  ~qTarnelMarkupsReader() override;

  void setMarkupsLogic(vtkTarnelMarkupsLogic* logic);
  vtkTarnelMarkupsLogic* markupsLogic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  double canLoadFileConfidence(const QString& fileName) const override;
  /// "fileName" (required) and "name" (optional node name).
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelMarkupsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMarkupsReader);
  Q_DISABLE_COPY(qTarnelMarkupsReader);
};

#endif
