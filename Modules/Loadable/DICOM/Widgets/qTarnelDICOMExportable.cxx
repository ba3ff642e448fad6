/*
 * Holds what describes one possible DICOM export (name, tooltip, item, plug-in class, folder,
 * confidence and tags) in a QObject, and carries it to and from its VTK counterpart. The accessors
 * only read or assign fields of the private object; the setters check nothing and emit no signal.
 * The two copy methods convert texts between QString and UTF-8, so one description can pass
 * between Qt code and VTK code. The types used across the Qt meta-object system are registered
 * before an object is made.
 */
#include "qTarnelDICOMExportable.h"

#include <vtkTarnelDICOMExportable.h>

class qTarnelDICOMExportablePrivate
{
public:
  // These defaults last only until a setter or copyFromVtkExportable() runs; the latter replaces
  // them even when the VTK side has a null text.
  QString Name = QStringLiteral("Unknown exporter");
  QString Tooltip = QStringLiteral("Creates a DICOM file from the selected data");
  vtkIdType SubjectHierarchyItemID = 0;
  QString PluginClass;
  QString Directory;
  double Confidence = 0.0;
  qTarnelDICOMExportable::TagsMap Tags;
};

namespace
{
// Turns a null text, which a VTK string getter can return, into a null QString.
QString fromVTK(const char* text)
{
  return text ? QString::fromUtf8(text) : QString();
}
/// The tags travel as the map of texts they are, under the name the
/// interface gives them, from the library's load on.
void registerExportableTypes()
{
  qRegisterMetaType<vtkIdType>("vtkIdType");
  // Qt looks types up by their spelling, so the short and the qualified name are both registered;
  // a name left out could not be resolved in queued or by-name calls.
  qRegisterMetaType<qTarnelDICOMExportable::TagsMap>("TagsMap");
  qRegisterMetaType<qTarnelDICOMExportable::TagsMap>("qTarnelDICOMExportable::TagsMap");
}
Q_CONSTRUCTOR_FUNCTION(registerExportableTypes)
} // namespace

qTarnelDICOMExportable::qTarnelDICOMExportable(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDICOMExportablePrivate)
{
}

// Defaulted here, where the private class is complete, because a smart pointer can only delete a
// complete type.
qTarnelDICOMExportable::~qTarnelDICOMExportable() = default;

QString qTarnelDICOMExportable::name() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Name;
}

void qTarnelDICOMExportable::setName(const QString& newName)
{
  Q_D(qTarnelDICOMExportable);
  d->Name = newName;
}

QString qTarnelDICOMExportable::tooltip() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Tooltip;
}

void qTarnelDICOMExportable::setTooltip(const QString& newTooltip)
{
  Q_D(qTarnelDICOMExportable);
  d->Tooltip = newTooltip;
}

vtkIdType qTarnelDICOMExportable::subjectHierarchyItemID() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->SubjectHierarchyItemID;
}

void qTarnelDICOMExportable::setSubjectHierarchyItemID(const vtkIdType& newItemID)
{
  Q_D(qTarnelDICOMExportable);
  d->SubjectHierarchyItemID = newItemID;
}

QString qTarnelDICOMExportable::directory() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Directory;
}

void qTarnelDICOMExportable::setDirectory(const QString& newDirectory)
{
  Q_D(qTarnelDICOMExportable);
  d->Directory = newDirectory;
}

QString qTarnelDICOMExportable::pluginClass() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->PluginClass;
}

void qTarnelDICOMExportable::setPluginClass(const QString& newPluginClass)
{
  Q_D(qTarnelDICOMExportable);
  d->PluginClass = newPluginClass;
}

double qTarnelDICOMExportable::confidence() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Confidence;
}

void qTarnelDICOMExportable::setConfidence(double newConfidence)
{
  Q_D(qTarnelDICOMExportable);
  d->Confidence = newConfidence;
}

// Returns the map by value: editing the result does not change this object until it is given to
// setTags().
qTarnelDICOMExportable::TagsMap qTarnelDICOMExportable::tags() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Tags;
}

// Replaces the whole map, whereas copyFromVtkExportable() merges into it.
void qTarnelDICOMExportable::setTags(const TagsMap& newTags)
{
  Q_D(qTarnelDICOMExportable);
  d->Tags = newTags;
}

// Not const, because operator[] adds an absent name with an empty value; tagNames() then lists it
// too.
QString qTarnelDICOMExportable::tag(QString tagName)
{
  Q_D(qTarnelDICOMExportable);
  return d->Tags[tagName];
}

void qTarnelDICOMExportable::setTag(QString tagName, QString tagValue)
{
  Q_D(qTarnelDICOMExportable);
  d->Tags[tagName] = tagValue;
}

QStringList qTarnelDICOMExportable::tagNames() const
{
  Q_D(const qTarnelDICOMExportable);
  return d->Tags.keys();
}

void qTarnelDICOMExportable::copyToVtkExportable(vtkTarnelDICOMExportable* vtkExportable)
{
  Q_D(qTarnelDICOMExportable);
  if (!vtkExportable)
  {
    return;
  }
  vtkExportable->SetName(d->Name.toUtf8().constData());
  vtkExportable->SetTooltip(d->Tooltip.toUtf8().constData());
  vtkExportable->SetSubjectHierarchyItemID(d->SubjectHierarchyItemID);
  vtkExportable->SetPluginClass(d->PluginClass.toUtf8().constData());
  vtkExportable->SetDirectory(d->Directory.toUtf8().constData());
  vtkExportable->SetConfidence(d->Confidence);
  // Const iterators keep a map shared with copies from tags() from being detached. Tags are only
  // set here, none removed from the target.
  for (auto it = d->Tags.constBegin(); it != d->Tags.constEnd(); ++it)
  {
    vtkExportable->SetTag(it.key().toUtf8().constData(), it.value().toUtf8().constData());
  }
}

void qTarnelDICOMExportable::copyFromVtkExportable(vtkTarnelDICOMExportable* vtkExportable)
{
  Q_D(qTarnelDICOMExportable);
  if (!vtkExportable)
  {
    return;
  }
  d->Name = fromVTK(vtkExportable->GetName());
  d->Tooltip = fromVTK(vtkExportable->GetTooltip());
  d->SubjectHierarchyItemID = vtkExportable->GetSubjectHierarchyItemID();
  d->PluginClass = fromVTK(vtkExportable->GetPluginClass());
  d->Directory = fromVTK(vtkExportable->GetDirectory());
  d->Confidence = vtkExportable->GetConfidence();
  // Merges by name: with A=1, B=2 here and B=3, C=4 incoming, the result is A=1, B=3, C=4.
  for (const auto& tag : vtkExportable->GetTags())
  {
    d->Tags[QString::fromUtf8(tag.first.c_str())] = QString::fromUtf8(tag.second.c_str());
  }
}
