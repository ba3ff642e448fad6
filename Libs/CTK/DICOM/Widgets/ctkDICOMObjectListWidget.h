#ifndef ctkDICOMObjectListWidget_h
#define ctkDICOMObjectListWidget_h

#include "CTKDICOMWidgetsExport.h"

#include <QStringList>
#include <QWidget>

class ctkDICOMObjectListWidgetPrivate;

/// \brief The attributes of DICOM files: tag, name, value representation and
/// value of every element of the chosen file, sequences as branches.
class CTKDICOMWIDGETS_EXPORT ctkDICOMObjectListWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString currentFile READ currentFile WRITE setCurrentFile)

public:
  Q_INVOKABLE explicit ctkDICOMObjectListWidget(QWidget* parent = nullptr);
  ~ctkDICOMObjectListWidget() override;

  /// The files to show, one at a time (the first one at first).
  Q_INVOKABLE void setFileList(const QStringList& files);
  Q_INVOKABLE QStringList fileList() const;
  QString currentFile() const;
  void setCurrentFile(const QString& file);

  /// The value shown for an attribute of the current file, by keyword
  /// ("PatientName") or tag ("(0010,0010)"); empty when it is not shown.
  Q_INVOKABLE QString shownValue(const QString& keywordOrTag) const;
  /// The number of attributes shown at the top level.
  Q_INVOKABLE int attributeCount() const;

private:
  QScopedPointer<ctkDICOMObjectListWidgetPrivate> d_ptr;
  Q_DECLARE_PRIVATE(ctkDICOMObjectListWidget);
  Q_DISABLE_COPY(ctkDICOMObjectListWidget);
};

#endif
