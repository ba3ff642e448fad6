#ifndef vtkKSDLSubjectHierarchyConstants_h
#define vtkKSDLSubjectHierarchyConstants_h

#include <string>
#include <vector>

/// \brief Names the subject hierarchy uses for DICOM data: the levels of
/// patient, study and folder items, the name of their DICOM UID and the
/// prefix of the item attributes that hold DICOM tags ("DICOM." followed by
/// the tag's keyword), and the standard patient and study tags.
class vtkKSDLSubjectHierarchyConstants
{
public:
  static const char* GetSubjectHierarchyLevelPatient() { return "Patient"; }
  static const char* GetSubjectHierarchyLevelStudy() { return "Study"; }
  static const char* GetSubjectHierarchyLevelFolder() { return "Folder"; }

  /// Name of the DICOM UID of study and series items.
  static const char* GetDICOMUIDName() { return "DICOM"; }
  /// Prefix of the attributes that hold DICOM tags.
  static const char* GetDICOMAttributePrefix() { return "DICOM."; }

  static const char* GetDICOMPatientNameTagName() { return "PatientName"; }
  static const char* GetDICOMPatientIDTagName() { return "PatientID"; }
  static const char* GetDICOMPatientSexTagName() { return "PatientSex"; }
  static const char* GetDICOMPatientBirthDateTagName() { return "PatientBirthDate"; }
  static const char* GetDICOMPatientCommentsTagName() { return "PatientComments"; }
  static const char* GetDICOMStudyInstanceUIDTagName() { return "StudyInstanceUID"; }
  static const char* GetDICOMStudyIDTagName() { return "StudyID"; }
  static const char* GetDICOMStudyDescriptionTagName() { return "StudyDescription"; }
  static const char* GetDICOMStudyDateTagName() { return "StudyDate"; }
  static const char* GetDICOMStudyTimeTagName() { return "StudyTime"; }

  /// The standard patient tags, in this order: PatientName, PatientID,
  /// PatientSex, PatientBirthDate, PatientComments (a new list each call).
  static std::vector<std::string> GetDICOMPatientTagNames()
  {
    return { GetDICOMPatientNameTagName(), GetDICOMPatientIDTagName(), GetDICOMPatientSexTagName(),
      GetDICOMPatientBirthDateTagName(), GetDICOMPatientCommentsTagName() };
  }
  /// The standard study tags, in this order: StudyInstanceUID, StudyID,
  /// StudyDescription, StudyDate, StudyTime (a new list each call).
  static std::vector<std::string> GetDICOMStudyTagNames()
  {
    return { GetDICOMStudyInstanceUIDTagName(), GetDICOMStudyIDTagName(), GetDICOMStudyDescriptionTagName(),
      GetDICOMStudyDateTagName(), GetDICOMStudyTimeTagName() };
  }
};

#endif
