#ifndef qTarnelExportNodeDialog_p_h
#define qTarnelExportNodeDialog_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface. It may change
// from version to version.
//

#include "qTarnelExportNodeDialog.h"
#include "ui_qTarnelExportNodeDialog.h"

#include <QDialog>
#include <QDir>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantHash>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class QComboBox;
class QFormLayout;
class QFrame;
class QLabel;
class QLayout;
class QStackedWidget;
class QVBoxLayout;
class qTarnelFileWriterOptionsWidget;
class vtkKSDLMessageCollection;
class vtkKSDLScene;
class vtkKSDLStorableNode;

/// The format choice of one node class in the export dialog: the formats
/// writers offer for the class and, under them, the options widget of the
/// chosen format (made once per format and kept).
class QTARNELBASEQTGUI_EXPORT NodeTypeWidgetSet : public QObject
{
  Q_OBJECT
public:
  typedef QString NodeType;
  enum FrameStyle
  {
    Plain = 0,
    Framed = 1
  };

  /// Throws std::runtime_error without a core IO manager or when no options
  /// can be set up for the initial format.
  NodeTypeWidgetSet(QWidget* parent, vtkKSDLStorableNode* node, vtkKSDLScene* scene);
  ~NodeTypeWidgetSet() override;

  bool updateOptionsWidget();
  void changeCurrentOptionsWidget(qTarnelFileWriterOptionsWidget* widget);
  void makeOptionsStackedWidgetBlank();
  QString formatText() const;
  QString extension() const;
  QString getTypeDisplayName() const;
  void setLabelText(const QString& text);
  void setMemberWidgetVisibility(bool visible);
  void insertWidgetsAtRow(int row, QFormLayout* layout);
  void notifyRemovedFromDialog();
  void setFrameStyle(FrameStyle style);

  vtkWeakPointer<vtkKSDLStorableNode> Node;
  NodeType Type;
  QPointer<QLabel> Label;
  QPointer<QFrame> Frame;
  QVBoxLayout* Layout = nullptr;
  QComboBox* ExportFormatComboBox = nullptr;
  QStackedWidget* OptionsStackedWidget = nullptr;
  qTarnelFileWriterOptionsWidget* CurrentOptionsWidget = nullptr;
  QMap<QString, qTarnelFileWriterOptionsWidget*> OptionsWidgetCache;

public slots:
  void formatChangedSlot();
};

/// The window of the export dialog.
class QTARNELBASEQTGUI_EXPORT qTarnelExportNodeDialogPrivate : public QDialog, public Ui_qTarnelExportNodeDialog
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelExportNodeDialog);

protected:
  qTarnelExportNodeDialog* const q_ptr;

public:
  explicit qTarnelExportNodeDialogPrivate(qTarnelExportNodeDialog& object);
  ~qTarnelExportNodeDialogPrivate() override;
  void init();

  bool setup(vtkKSDLScene* scene, const QList<vtkKSDLStorableNode*>& nodesNonrecursive,
    const QList<vtkKSDLStorableNode*>& nodesRecursive, vtkKSDLStorableNode* selectedNode,
    const QVariantHash& nodeIdToSubjectHierarchyPath);
  bool populateNodeTypeWidgetSets();
  NodeTypeWidgetSet* getNodeTypeWidgetSetSafe(const NodeTypeWidgetSet::NodeType& type, bool log = true) const;
  NodeTypeWidgetSet* theOnlyNodeTypeWidgetSet() const;
  QComboBox* theOnlyExportFormatComboBox() const;
  vtkKSDLStorableNode* theOnlyNode() const;
  /// The nodes to export, as the inclusion check boxes say.
  QList<vtkKSDLStorableNode*> nodeList() const;
  void updateHardenTransformCheckBox();
  void updatePreserveHierarchyCheckBox();
  void adjustTabbingOrder();
  QString recommendedFilename(vtkKSDLStorableNode* node) const;
  static QString defaultFilename(vtkKSDLStorableNode* node, const QString& extension);
  static QString forceFileNameExtension(const QString& fileName, const QString& extension, vtkKSDLStorableNode* node);
  static bool layoutWidgetsAllInvisible(QLayout* layout, QWidget* widget);

  void saveWidgetStates();
  bool exportNodes();
  /// Whether the file name typed for a single node may be used: the user is
  /// offered the recommended one when it differs (false when cancelled).
  bool confirmFilename(vtkKSDLStorableNode* node);
  /// Tells the user the messages of an export; whether it succeeded.
  bool reportExport(bool success, vtkKSDLMessageCollection* messages);
  /// The folder of \a node below the output folder, following the hierarchy;
  /// names that would climb out of it ("..", ".") are left out.
  QDir getSubjectHierarchyBasedDirectory(vtkKSDLStorableNode* node) const;

public slots:
  void accept() override;

protected slots:
  void formatChangedSlot();
  void onFilenameEditingFinished();
  void onNodeInclusionCheckboxStateChanged(int state);
  void onIncludeChildrenCheckBoxStateChanged(int state);

public:
  vtkKSDLScene* Scene = nullptr;
  QList<vtkSmartPointer<vtkKSDLStorableNode>> NodesRecursive;
  QList<vtkSmartPointer<vtkKSDLStorableNode>> NodesNonrecursive;
  QVariantHash NodeIdToSubjectHierarchyPath;
  QList<vtkSmartPointer<vtkKSDLStorableNode>> SelectedNodes;
  QString LastUsedDirectory;
  bool LastUsedHardenTransform = false;
  bool LastUsedPreserveHierarchy = true;
  bool LastUsedRecursiveChildren = true;
  bool LastUsedIncludeChildren = true;
  QMap<NodeTypeWidgetSet::NodeType, NodeTypeWidgetSet*> NodeTypeWidgetSets;
  int NodeTypeWidgetSetStartingFormLayoutIndex = -1;
  QList<NodeTypeWidgetSet::NodeType> NodeTypesInDialog;
  bool ProtectFilenameLineEdit = false;
};

#endif
