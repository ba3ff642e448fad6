#ifndef qTarnelSubjectHierarchyDICOMPlugin_h
#define qTarnelSubjectHierarchyDICOMPlugin_h

#include "qTarnelDICOMLibSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyFolderPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyDICOMPluginPrivate;

/// \brief The subject hierarchy plug-in "DICOM": owns patient and study
/// items (which behave like folders for visibility and colour), creates
/// subjects and studies, turns folders into them, and exports data to DICOM
/// through the DICOM export dialog, placing the data under a study under a
/// patient first (making default ones when needed).
///
/// Scripts create and register it with the plug-in handler.
class QTARNELDICOMLIBSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyDICOMPlugin
  : public qTarnelSubjectHierarchyFolderPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyFolderPlugin Superclass;
  Q_INVOKABLE explicit qTarnelSubjectHierarchyDICOMPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyDICOMPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  const QString helpText() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void editProperties(vtkIdType itemID) override;
  QList<QAction*> itemContextMenuActions() const override;
  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

  /// A subject item under the scene named after "Anonymous" and a new
  /// patient ID of six random letters; the invalid item ID on failure.
  Q_INVOKABLE vtkIdType createDefaultPatientItem();
  /// A study item under the scene with a new study UID and today's date;
  /// the caller places it under a patient.
  Q_INVOKABLE vtkIdType createDefaultStudyItem();

protected Q_SLOTS:
  void createSubjectItem();
  void createChildStudyUnderCurrentItem();
  void convertCurrentItemToPatient();
  void convertCurrentItemToStudy();
  void openDICOMExportDialog();

protected:
  QScopedPointer<qTarnelSubjectHierarchyDICOMPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyDICOMPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyDICOMPlugin);
};

#endif
