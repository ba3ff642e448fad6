#ifndef qTarnelTablesReader_h
#define qTarnelTablesReader_h

#include "qTarnelTablesModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

#include <functional>

class qTarnelTablesReaderPrivate;
class vtkTarnelTablesLogic;

/// \brief Reader of the "TableFile" type: delimited text tables and SQLite
/// databases, each into one table node through the tables logic. The new
/// table becomes the active table and is shown in the table views.
class QTARNELTABLESMODULE_EXPORT qTarnelTablesReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelTablesReader(QObject* parent = nullptr);
  qTarnelTablesReader(vtkTarnelTablesLogic* logic, QObject* parent = nullptr);
  ~qTarnelTablesReader() override;

  void setLogic(vtkTarnelTablesLogic* logic);
  vtkTarnelTablesLogic* logic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  /// ".txt" files get 0.4 (text readers rank first), others the base value.
  double canLoadFileConfidence(const QString& fileName) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

  /// Asks for the password of a database that does not open without one;
  /// returns false when the user cancels. The default runs a modal dialog;
  /// tests replace it.
  using PasswordPrompt = std::function<bool(QString& password)>;
  static void setPasswordPrompt(PasswordPrompt prompt);

protected:
  QScopedPointer<qTarnelTablesReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTablesReader);
  Q_DISABLE_COPY(qTarnelTablesReader);
};

#endif
