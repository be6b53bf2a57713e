#pragma once

// The generated table behind hanziPinyinInitial: entry i is the pinyin initial of U+4E00 + i.
char hanziPinyinInitialTable(unsigned index);
