#ifndef qTarnelColorsReader_h
#define qTarnelColorsReader_h

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelColorsReaderPrivate;
class vtkTarnelColorLogic;

/// \brief Reads colour table files (".ctbl", ".txt", ".csv", ".tsv",
/// ".cxml") into new colour table nodes through the colour logic.
///
/// A ".txt" file is claimed above the readers that only match the extension
/// when it starts with the colour table header, and below them otherwise.
class qTarnelColorsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  qTarnelColorsReader(vtkTarnelColorLogic* logic, QObject* parent = nullptr);
  ~qTarnelColorsReader() override;

  void setColorLogic(vtkTarnelColorLogic* logic);
  vtkTarnelColorLogic* colorLogic() const;

  QString description() const override;
  IOFileType fileType() const override;
  QStringList extensions() const override;
  double canLoadFileConfidence(const QString& fileName) const override;
  bool load(const IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelColorsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelColorsReader);
  Q_DISABLE_COPY(qTarnelColorsReader);
};

#endif
