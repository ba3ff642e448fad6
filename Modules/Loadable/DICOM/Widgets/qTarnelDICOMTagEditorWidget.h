#ifndef qTarnelDICOMTagEditorWidget_h
#define qTarnelDICOMTagEditorWidget_h

#include "qTarnelDICOMLibModuleWidgetsExport.h"

#include <QList>
#include <QScopedPointer>
#include <QWidget>

class qTarnelDICOMExportable;
class qTarnelDICOMTagEditorWidgetPrivate;
class vtkKSDLScene;

/// \brief The table in which the DICOM tags of one export are reviewed and
/// edited: the patient's tags, the study's tags, and one section of series
/// tags per exportable.
///
/// Patient and study tags come from the "DICOM." attributes of the patient
/// and study items of the subject hierarchy (the grandparent and parent of
/// the exportables' series items); series tags from each exportable's tags,
/// overridden by values already stored on its series item. Each value edit
/// goes at once into the exportables; commitChangesToItems() also writes
/// all shown values back to the items.
class QTARNELDICOMLIBMODULEWIDGETS_EXPORT qTarnelDICOMTagEditorWidget : public QWidget
{
  Q_OBJECT

public:
  typedef QWidget Superclass;
  qTarnelDICOMTagEditorWidget(QWidget* parent = nullptr);
  ~qTarnelDICOMTagEditorWidget() override;

  /// Fills the table for exportables of one study. Returns an empty text on
  /// success, else the reason ("Invalid KSDL scene", "Invalid subject
  /// hierarchy", "No study found", "Exportables are not in the same study",
  /// "No patient found").
  QString setExportables(QList<qTarnelDICOMExportable*> exportables);
  /// The exportables last set (empty after clear()).
  QList<qTarnelDICOMExportable*> exportables() const;

  /// Writes every shown tag to its patient, study or series item.
  void commitChangesToItems();

  /// Empties the table and forgets the exportables.
  void clear();

public Q_SLOTS:
  virtual void setKSDLScene(vtkKSDLScene* scene);
  /// Handles an edited cell of the table (the row and column of a cell).
  void tagsTableCellChanged(int row, int column);

Q_SIGNALS:
  /// A value edit has been copied into the exportables.
  void tagEdited();

protected:
  QScopedPointer<qTarnelDICOMTagEditorWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDICOMTagEditorWidget);
  Q_DISABLE_COPY(qTarnelDICOMTagEditorWidget);
};

#endif
