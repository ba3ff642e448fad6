#ifndef qTarnelDICOMLoadable_h
#define qTarnelDICOMLoadable_h

#include "qTarnelDICOMLibModuleWidgetsExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class qTarnelDICOMLoadablePrivate;
class vtkTarnelDICOMLoadable;

/// \brief Something a DICOM plug-in offers to load (a named set of DICOM
/// files with a confidence), as Qt and scripts see it. Its fields are
/// properties; it copies itself into and out of the VTK form.
class QTARNELDICOMLIBMODULEWIDGETS_EXPORT qTarnelDICOMLoadable : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString name READ name WRITE setName)
  Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip)
  Q_PROPERTY(QString warning READ warning WRITE setWarning)
  Q_PROPERTY(QStringList files READ files WRITE setFiles)
  Q_PROPERTY(bool selected READ selected WRITE setSelected)
  Q_PROPERTY(bool loadSuccess READ loadSuccess WRITE setLoadSuccess)
  Q_PROPERTY(double confidence READ confidence WRITE setConfidence)
  Q_PROPERTY(QStringList referencedInstanceUIDs READ referencedInstanceUIDs WRITE setReferencedInstanceUIDs)

public:
  typedef QObject Superclass;
  Q_INVOKABLE explicit qTarnelDICOMLoadable(QObject* parent = nullptr);
  ~qTarnelDICOMLoadable() override;

  virtual QString name() const;
  void setName(const QString& newName);
  virtual QString tooltip() const;
  void setTooltip(const QString& newTooltip);
  virtual QString warning() const;
  void setWarning(const QString& newWarning);
  virtual QStringList files() const;
  void setFiles(const QStringList& newFiles);
  virtual bool selected() const;
  void setSelected(bool newSelected);
  virtual double confidence() const;
  void setConfidence(double newConfidence);
  virtual bool loadSuccess() const;
  void setLoadSuccess(bool newLoadSuccess);
  virtual QStringList referencedInstanceUIDs() const;
  void setReferencedInstanceUIDs(const QStringList& newReferencedInstanceUIDs);

  /// Copies the fields into the VTK form; files and UIDs are appended to
  /// those it holds. Nothing for null.
  Q_INVOKABLE void copyToVtkLoadable(vtkTarnelDICOMLoadable* vtkLoadable);
  /// Copies the fields from the VTK form; files and UIDs are appended to
  /// those held. Nothing for null.
  Q_INVOKABLE void copyFromVtkLoadable(vtkTarnelDICOMLoadable* vtkLoadable);

protected:
  QScopedPointer<qTarnelDICOMLoadablePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDICOMLoadable);
  Q_DISABLE_COPY(qTarnelDICOMLoadable);
};

#endif
