# Everything a host or a user sees of who made Korvo, in one place.
set(KORVO_VERSION "1.1.8")
set(KORVO_COMPANY "TARVIK-AUDIO")
set(KORVO_PRODUCT "Korvo")
set(KORVO_MANUFACTURER_CODE "Manu")
set(KORVO_PLUGIN_CODE "F3gr")
set(KORVO_VST3_CATEGORY "Fx")
set(KORVO_BUNDLE_ID "com.tarvik-audio.korvo")
# The LV2 URI is an identity that saved LV2 sessions refer to, so it never follows the web host.
set(KORVO_LV2_URI "urn:tarvik-audio:korvo")

# The vendor's web host: the factory's vendor URL, the update server and the site the update notice
# opens. A vendor building a release sets it, e.g. -DKORVO_WEB_HOST=www.example.com; until the
# product has a server it points into the reserved .invalid domain, which never resolves.
set(KORVO_WEB_HOST "tarvik-audio.invalid" CACHE STRING "Host name of the vendor's web site and update server")
set(KORVO_SUPPORT_EMAIL "support@${KORVO_WEB_HOST}" CACHE STRING "Support e-mail shown in the plug-in factory information")
