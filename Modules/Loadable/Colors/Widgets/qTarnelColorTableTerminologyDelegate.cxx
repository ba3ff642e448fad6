/*
 * Edits a terminology cell through a modal dialog instead of typing in the cell. The view calls
 * createEditor, which puts a button in the cell, then setEditorData, which loads the button from
 * the colour node and runs the dialog before it returns. The button's queued signal then makes the
 * delegate commit and close, or only close after a cancel. A commit leads the view to
 * setModelData, which writes the button's bundle into the node. Both data methods find the node
 * through colorNodeOf and leave everything unwritten when the cell no longer matches it.
 */
#include "qTarnelColorTableTerminologyDelegate.h"

#include "qTarnelTerminologyEditorButton.h"

#include <qKSDLColorModel.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <vtkKSDLColorTableNode.h>

#include <ctkSettingsDialog.h>

#include <vtkNew.h>

#include <QAbstractProxyModel>
#include <QDebug>
#include <QSettings>

namespace
{
// Roles under which a cell gives its entry index and the address of its colour node as a number.
// They have to agree with the roles the colour model answers to.
const int ColorIndexRole = Qt::UserRole;
const int ColorNodeAddressRole = Qt::UserRole + 1;
// Name of a one-shot flag kept on each button: true from createEditor until the first
// setEditorData, which is the call that opens the dialog.
const char ChangeDataOnSetProperty[] = "changeDataOnSet";

vtkTarnelTerminologiesModuleLogic* terminologiesLogic()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelTerminologiesModuleLogic* logic =
    app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
  // A missing logic is reported on each call and returned as null, so callers have to test the
  // result.
  if (!logic)
  {
    qCritical() << "vtkTarnelTerminologiesModuleLogic *terminologiesLogic()"
                << ": Terminologies logic is not found";
  }
  return logic;
}

/// The colour node of a cell of the terminology column: the node of the
/// colour model behind the cell's model (through any proxies) when the
/// cell names that very node; null otherwise. The address a cell holds is
/// only compared, never followed, so a cell that outlived its node (the
/// dialog runs an event loop) cannot reach freed memory.
vtkKSDLColorNode* colorNodeOf(const QModelIndex& index)
{
  const QVariant address = index.data(ColorNodeAddressRole);
  if (!address.isValid() || address.toLongLong() == 0)
  {
    return nullptr;
  }
  const QAbstractItemModel* model = index.model();
  // Each turn steps from a proxy to its source. A cell of the colour table view starts at the sort
  // and filter proxy and reaches the colour model after one step; a model that is neither kind
  // ends the walk with null.
  while (model && !qobject_cast<const qKSDLColorModel*>(model))
  {
    const QAbstractProxyModel* proxy = qobject_cast<const QAbstractProxyModel*>(model);
    model = proxy ? proxy->sourceModel() : nullptr;
  }
  const qKSDLColorModel* colorModel = qobject_cast<const qKSDLColorModel*>(model);
  vtkKSDLColorNode* node = colorModel ? colorModel->ksdlColorNode() : nullptr;
  if (!node || reinterpret_cast<qlonglong>(node) != address.toLongLong())
  {
    return nullptr;
  }
  return node;
}

/// The user's most recently used terminology contexts.
std::vector<std::string> recentTerminologyContexts()
{
  // The settings of the application's settings dialog come first, and the core application's user
  // settings are the fallback. Without either, or with the key unset, the list is empty.
  QSettings* settings = nullptr;
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->settingsDialog())
  {
    settings = app->settingsDialog()->settings();
  }
  if (!settings && qTarnelCoreApplication::application())
  {
    settings = qTarnelCoreApplication::application()->userSettings();
  }
  std::vector<std::string> names;
  if (!settings)
  {
    return names;
  }
  for (const QString& name : settings->value("Terminology/LastTerminologyContexts").toStringList())
  {
    names.push_back(name.toUtf8().constData());
  }
  return names;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelColorTableTerminologyDelegate::qTarnelColorTableTerminologyDelegate(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
QWidget* qTarnelColorTableTerminologyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(option);
  Q_UNUSED(index);
  qTarnelTerminologyEditorButton* button = new qTarnelTerminologyEditorButton(parent);
  button->setProperty(ChangeDataOnSetProperty, true);
  // Queued: the dialog runs inside setEditorData, and the view must get the
  // commit and the close only after that call has returned.
  connect(button, SIGNAL(terminologyChanged()), this, SLOT(commitAndClose()), Qt::QueuedConnection);
  connect(button, SIGNAL(canceled()), this, SLOT(close()), Qt::QueuedConnection);
  return button;
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  qTarnelTerminologyEditorButton* button = qobject_cast<qTarnelTerminologyEditorButton*>(editor);
  // A view may call setEditorData again for an open editor when the model's data changes. The flag
  // keeps such a call from opening a second dialog.
  if (!button || !button->property(ChangeDataOnSetProperty).toBool())
  {
    return;
  }
  vtkTarnelTerminologiesModuleLogic* logic = terminologiesLogic();
  // Cleared before the dialog starts, because its event loop can bring the view back into this
  // method while the first call is still running.
  button->setProperty(ChangeDataOnSetProperty, false);

  const int colorIndex = index.data(ColorIndexRole).toInt();
  vtkKSDLColorNode* colorNode = colorNodeOf(index);
  if (!colorNode)
  {
    return;
  }
  const std::string terminology = colorNode->GetTerminologyAsString(colorIndex);
  vtkNew<vtkTarnelTerminologyEntry> entry;
  // Without the logic the entry stays empty, but the dialog still opens with the name and colour
  // of the colour entry.
  if (logic)
  {
    // An empty or unreadable text leaves the entry empty.
    vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(terminology, entry);
    logic->UpdateEntryFromLoadedTerminologies(entry, recentTerminologyContexts(), std::vector<std::string>());
  }
  // Opaque black is the colour used if GetColor leaves the array as it is.
  double rgba[4] = { 0., 0., 0., 1. };
  colorNode->GetColor(colorIndex, rgba);
  const bool defined = colorNode->GetColorDefined(colorIndex);
  const char* name = colorNode->GetColorName(colorIndex);
  const QColor color = QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
  // An undefined entry passes true for both flags and a defined one passes false for both. A null
  // name becomes an empty string.
  qTarnelTerminologyEditorButton::TerminologyInfoBundle bundle(entry, name ? QString::fromUtf8(name) : QString(),
    !defined, color, !defined, color);
  button->setTerminologyInfo(bundle);
  // Returns only after the dialog has closed. The node pointer read above must not be used after
  // this call, since the node may have gone meanwhile.
  button->changeTerminology();
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
  const QModelIndex& index) const
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologiesLogic();
  qTarnelTerminologyEditorButton* button = qobject_cast<qTarnelTerminologyEditorButton*>(editor);
  // The logic is only tested for presence here: the serializing call below is static, but nothing
  // is written without the module's logic.
  if (!logic || !button || !model)
  {
    return;
  }
  const int colorIndex = index.data(ColorIndexRole).toInt();
  // Looked up again instead of being carried over from setEditorData, as the node may have been
  // replaced while the dialog was open.
  vtkKSDLColorNode* colorNode = colorNodeOf(index);
  if (!colorNode)
  {
    return;
  }
  qTarnelTerminologyEditorButton::TerminologyInfoBundle bundle;
  button->terminologyInfo(bundle);
  // Groups the writes to name, colour and terminology, so that observers are told once they are
  // complete. The saved state has to go back to EndModify, which keeps an outer group open.
  const int wasModifying = colorNode->StartModify();
  if (vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(colorNode))
  {
    table->SetColorName(colorIndex, bundle.Name.toUtf8().constData());
    table->SetColor(colorIndex, bundle.Color.redF(), bundle.Color.greenF(), bundle.Color.blueF(),
      bundle.Color.alphaF());
  }
  // The entry's context name is kept as it is: an empty one when it was
  // never set.
  vtkTarnelTerminologyEntry* entry = bundle.GetTerminologyEntry();
  colorNode->SetTerminologyFromString(colorIndex, vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry));
  colorNode->EndModify(wasModifying);
  // Comes after the writes to the node, because the displayed text is built from the codes the
  // node now holds.
  model->setData(index, qKSDLColorModel::terminologyTextForColor(colorNode, colorIndex, false), Qt::DisplayRole);
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(index);
  if (editor)
  {
    editor->setGeometry(option.rect);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::commitSenderData()
{
  // The editor is known only as the sender of the signal, so a direct call of this slot does
  // nothing.
  if (QWidget* editor = qobject_cast<QWidget*>(this->sender()))
  {
    emit commitData(editor);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::commitAndClose()
{
  if (QWidget* editor = qobject_cast<QWidget*>(this->sender()))
  {
    // The commit has to come first: it makes the view read the editor in setModelData, while
    // closeEditor lets the view dispose of it.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorTableTerminologyDelegate::close()
{
  if (QWidget* editor = qobject_cast<QWidget*>(this->sender()))
  {
    // No commitData is emitted, so a cancelled dialog leaves the node untouched.
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}
