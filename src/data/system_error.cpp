#include "data/system_error.h"

#include <cerrno>

namespace saldora {

// Maps the errno values it knows to short Portuguese texts, giving EACCES and EPERM one shared
// text and EMFILE and ENFILE another. Any other number gets the general "Erro do sistema" text.
std::string systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "Caminho não encontrado";
    case EACCES:
    case EPERM:
        return "Acesso negado";
    case ENOSPC:
        return "Não há espaço no disco";
    case EDQUOT:
        return "Cota de disco excedida";
    case EROFS:
        return "Disco protegido contra gravação";
    case EISDIR:
        return "É uma pasta";
    case ENOTDIR:
        return "Caminho inválido";
    case ENAMETOOLONG:
        return "Nome de arquivo longo demais";
    case EMFILE:
    case ENFILE:
        return "Arquivos abertos demais";
    case EIO:
        return "Erro de entrada/saída";
    case EFBIG:
        return "Arquivo grande demais";
    // The number itself is not part of the text, so a caller that wants it must add it.
    default:
        return "Erro do sistema";
    }
}

} // namespace saldora
