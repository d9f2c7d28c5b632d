#include "platform/hid/HidBackend.h"

const char *hidErrorName(HidError error)
{
    switch (error) {
    case HidError::None: return "none";
    case HidError::NotFound: return "not found";
    case HidError::AccessDenied: return "access denied";
    case HidError::InvalidHandle: return "invalid handle";
    case HidError::InvalidArgument: return "invalid argument";
    case HidError::Timeout: return "time-out";
    case HidError::Busy: return "busy";
    case HidError::IoError: return "i/o error";
    case HidError::NotSupported: return "not supported";
    }
    return "unknown";
}

bool HidBackend::readDeviceInfo(const QString &path, HidDeviceInfo &out)
{
    const HidHandle handle = open(path, HidAccess::QueryOnly);
    if (handle == InvalidHidHandle)
        return false;
    HidDeviceInfo info;
    info.path = path;
    const bool ok = getAttributes(handle, info.attributes) && getProductString(handle, info.product)
        && getCaps(handle, info.caps) && getFeatureValueCaps(handle, info.featureValueCaps);
    close(handle);
    if (ok)
        out = info;
    return ok;
}

QVector<HidDeviceInfo> HidBackend::enumerate()
{
    QVector<HidDeviceInfo> result;
    for (const QString &path : enumeratePaths()) {
        HidDeviceInfo info;
        if (readDeviceInfo(path, info))
            result.append(info);
    }
    return result;
}
