#pragma once

#include <QString>

// Where the cloud service and the analytics collector live. Read from "system/service.ini"
// under the application directory, group "Service":
//   cloudBaseUrl        scheme and host of the REST service, no trailing slash
//   analyticsCollectUrl full URL of the analytics collect endpoint
//   downloadPageUrl     the web page where the newest software is offered
//   supportSite         the support site, a bare host name ("www.example.org") or a web URL
//   analyticsTrackingId the analytics property id: two letters, a dash, nine digits, a dash, a digit
// A missing file, a missing key or a value that is not an http/https URL gives the default.
// Kept apart from "system/system.ini" because logging out removes that file.
namespace ServiceSettings {

QString defaultCloudBaseUrl();
QString defaultAnalyticsCollectUrl();
QString defaultDownloadPageUrl();
QString defaultSupportSite();
QString defaultAnalyticsTrackingId();

QString filePath();

// Read afresh on every call, so a changed file takes effect for the next request.
QString cloudBaseUrl();
QString analyticsCollectUrl();
QString downloadPageUrl();
// The support site as a web address: a bare host name becomes "https://" + host.
QString supportSiteUrl();
// A value not of the property id's form gives the default.
QString analyticsTrackingId();

} // namespace ServiceSettings
