// The form a Polish noun takes after a number. Polish has three: one for 1
// ("1 pytanie"), one for counts ending in 2, 3 or 4 except 12, 13 and 14
// ("2 pytania", "24 pytania"), and one for every other count ("0 pytań",
// "5 pytań", "12 pytań", "21 pytań"). The caller gives the three forms, so
// that any case can be counted: "z 1 pytania", "z 2 pytań", "z 5 pytań" are
// the forms "pytania", "pytań", "pytań".
#pragma once

template <typename Text>
Text PolishPlural(long long count, Text one, Text few, Text many)
{
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count)
                                           : static_cast<unsigned long long>(count);
    if (n == 1)
        return one;
    const unsigned long long units = n % 10;
    const unsigned long long tens = n % 100;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return few;
    return many;
}
