#ifndef qTarnelDICOMExportable_h
#define qTarnelDICOMExportable_h

#include "qTarnelDICOMLibModuleWidgetsExport.h"

#include <vtkType.h>

#include <QMap>
#include <QObject>
#include <QScopedPointer>

class qTarnelDICOMExportablePrivate;
class vtkTarnelDICOMExportable;

/// \brief Something a DICOM plug-in offers to export (one subject hierarchy
/// item, the plug-in class that exports it, the output folder, a confidence
/// and the DICOM tag values to write), as Qt and scripts see it.
class QTARNELDICOMLIBMODULEWIDGETS_EXPORT qTarnelDICOMExportable : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString name READ name WRITE setName)
  Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip)
  Q_PROPERTY(vtkIdType subjectHierarchyItemID READ subjectHierarchyItemID WRITE setSubjectHierarchyItemID)
  Q_PROPERTY(QString pluginClass READ pluginClass WRITE setPluginClass)
  Q_PROPERTY(QString directory READ directory WRITE setDirectory)
  Q_PROPERTY(double confidence READ confidence WRITE setConfidence)
  Q_PROPERTY(TagsMap tags READ tags WRITE setTags)

public:
  typedef QObject Superclass;
  /// Tag values by tag name, ordered by name.
  typedef QMap<QString, QString> TagsMap;

  Q_INVOKABLE explicit qTarnelDICOMExportable(QObject* parent = nullptr);
  ~qTarnelDICOMExportable() override;

  virtual QString name() const;
  void setName(const QString& newName);
  virtual QString tooltip() const;
  void setTooltip(const QString& newTooltip);
  virtual vtkIdType subjectHierarchyItemID() const;
  void setSubjectHierarchyItemID(const vtkIdType& newItemID);
  virtual QString directory() const;
  void setDirectory(const QString& newDirectory);
  virtual QString pluginClass() const;
  void setPluginClass(const QString& newPluginClass);
  virtual double confidence() const;
  void setConfidence(double newConfidence);
  /// A copy of the tags.
  virtual TagsMap tags() const;
  void setTags(const TagsMap& newTags);

  /// A tag's value; a tag not held yet is added with an empty value.
  Q_INVOKABLE QString tag(QString tagName);
  /// Adds or replaces a tag.
  Q_INVOKABLE void setTag(QString tagName, QString tagValue);
  /// The names of the tags, in order.
  Q_INVOKABLE QStringList tagNames() const;

  /// Copies the fields and the tags into the VTK form (tags it holds that
  /// are not here stay). Nothing for null.
  Q_INVOKABLE void copyToVtkExportable(vtkTarnelDICOMExportable* vtkExportable);
  /// Copies the fields and the tags from the VTK form (tags held here that
  /// it lacks stay). Nothing for null.
  Q_INVOKABLE void copyFromVtkExportable(vtkTarnelDICOMExportable* vtkExportable);

protected:
  QScopedPointer<qTarnelDICOMExportablePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDICOMExportable);
  Q_DISABLE_COPY(qTarnelDICOMExportable);
};

#endif
