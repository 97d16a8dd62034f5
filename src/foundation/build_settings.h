#pragma once

// Values a release build sets on the compiler command line; neutral placeholders otherwise.
#ifndef KELVARO_MAKER_SITE_URL
#define KELVARO_MAKER_SITE_URL "https://kelvaro.example"
#endif

// The shop's contact number: ten decimal digits.
#ifndef KELVARO_SHOP_PHONE
#define KELVARO_SHOP_PHONE "0900000000"
#endif
